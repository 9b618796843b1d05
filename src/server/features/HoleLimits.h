// What the rules of play let a result be, so that the server believes no more than that.
#pragma once

#include <map>
#include <mutex>

#include "base/Value.h"

namespace server {

class Registry;

class HoleLimits {
public:
    explicit HoleLimits(const Registry& registry);

    // More than any play of the hole can make: every card that it could deal cleared at the richest rate, with the
    // largest bonuses that modes, perks and buffs give, and the end bonus at its greatest. A hole that the packaged
    // data lacks, or that takes on other holes' settings, is measured as one of full decks.
    int greatestScore(int holeId) const;

private:
    struct Shape {
        int tableCards = 0; // Of all its strokes together.
        int strokes = 0;
        int drawCards = 0;
    };

    Shape shapeOf(int holeId) const;
    int cardsIn(int layoutId) const;
    double setting(const char* name, double fallback) const;
    double largestFactor(int perkType) const;

    const Registry& _registry;
    Value _settings; // The server's overrides of the game's.
    mutable std::mutex _measuring;
    mutable Value _holes; // By id, as text.
    mutable std::map<int, int> _greatest;
};

} // namespace server
