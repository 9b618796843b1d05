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
    // The stars that a score earns on a hole of the map, by the thresholds that the player was given; three on a hole
    // whose thresholds are worked out in play, and on one of another kind.
    int mostStars(int holeId, int score) const;
    // The stars that the gate before a hole of the map asks for, as the server's settings and the hole's have it.
    int unlockStars(int holeId) const;
    // More than one play of the hole can deal, helper and added draw cards included: nothing that one game counts
    // card by card can exceed it.
    int mostCards(int holeId) const;
    // One of the server's settings of the game.
    double setting(const char* name, double fallback) const;

private:
    struct Shape {
        int tableCards = 0; // Of all its strokes together.
        int strokes = 0;
        int drawCards = 0;
        bool timed = true; // Unless it is known to be played without a clock.
    };

    Shape shapeOf(int holeId) const;
    static double cardsOf(const Shape& shape);
    // The packaged hole, by id, once the holes have been read; the caller holds `_measuring`.
    const Value& holeOf(int holeId) const;
    // A field of a hole that the server's settings change, by its name there: nothing when they leave it alone.
    const Value* overriddenField(int holeId, const char* name) const;
    int cardsIn(int layoutId) const;
    double largestFactor(int perkType) const;

    const Registry& _registry;
    Value _settings; // The server's overrides of the game's.
    mutable std::mutex _measuring;
    mutable Value _holes; // By id, as text.
    mutable std::map<int, int> _greatest;
    mutable std::map<int, Shape> _shapes;
};

} // namespace server
