// One round of a tournament event, with a leaderboard of its own.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"

// Every test of time reads the server's clock.
class Tournament : public RefCounted {
public:
    // From "id", "start", "end" (seconds since 1970) and "name".
    Tournament(const Value& record, const std::string& defaultName);

    int id() const { return _id; }
    Date timeStart() const { return _timeStart; }
    Date timeEnd() const { return _timeEnd; }
    const std::string& name() const { return _name; }

    // Whole seconds to the end and to the start; negative once they have passed.
    int getSecondsRemaining() const;
    int getSecondsUntil() const;
    // From the start, up to but not including the end.
    bool isActive() const;
    // These two turn true a millisecond after their moment.
    bool hasStarted() const;
    bool isOver() const;
    // 0 until then.
    int64_t millisecondsSinceEnded() const;
    int64_t millisecondsSinceStarted() const;

    // Makes now its end.
    void end();
    std::string toString() const;

private:
    int _id;
    Date _timeStart;
    Date _timeEnd;
    std::string _name;
};
