// A count of what the running game holds, for finding what a screen leaves behind.
#pragma once

#include <map>
#include <string>

// Needs RefCounted::trackLive from the start of the run, or it sees only the objects made since.
class Census {
public:
    static Census take();

    // Keeps the lower of each count, so that what comes and goes on its own (a hop of an icon) falls away.
    void keepLowest(const Census& other);

    // What there is more of than in `earlier`, by kind and class, or empty when nothing grew.
    std::string growthSince(const Census& earlier) const;

private:
    // Keyed by kind, then by what is counted: a class, the class of a dispatcher and an event type, or a name.
    std::map<std::string, std::map<std::string, int>> _counts;
};
