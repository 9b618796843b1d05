// Random input over the whole game, to shake out errors and screens that cannot be left.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace drive {

class Session;

// Works in bouts. Each begins on the map and ends with the way back to it, which must exist.
class Monkey {
public:
    explicit Monkey(Session& session);

    // Bouts on the map and in whatever it leads to, for at least that many frames.
    void roam(int64_t frames);
    // A bout in each of that many holes, picked from those the player has reached.
    void playHoles(int count);

private:
    void openWheel();
    void bout(int actions, bool playsCards);
    void act(bool playsCards);
    void tapSomething();
    void makeMoves();
    bool declineToQuit();
    void suspend();
    void returnToMap();
    void tryWayOut(int attempt);

    // Prints what is done at which frame, for whoever looks into a failure.
    void note(const std::string& action) const;
    int upTo(int limit);

    Session& _session;
    // Its own, so that what the monkey does next does not depend on what the game has drawn.
    std::mt19937 _random;
};

} // namespace drive
