// What the rules of play let a result be, so that the server believes no more than that.
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "base/Value.h"
#include "server/GivenSettings.h"

namespace server {

class Registry;

class HoleLimits {
public:
    explicit HoleLimits(const Registry& registry);

    // What a report says of the power-ups used in the game, which can add to its points.
    struct Uses {
        int undos = 0;   // Cards taken back.
        int changes = 0; // Cards of the tableau changed into bonus cards.
    };
    // More than any play of the hole can make: each card of its layouts cleared in one drive with the richest mode,
    // perks and buffs, every super-streak tier that those cards can fill, a clear of each tableau, the greatest end
    // bonus, and what the power-ups used can add. The daily hole is measured as the largest of those that take
    // turns; a hole that the packaged data lacks as one of full decks.
    int greatestScore(int holeId, const Uses& uses) const;
    int greatestScore(int holeId) const { return greatestScore(holeId, Uses{}); }
    // The stars that a score earns on a hole of the map, by the thresholds that the player was given; three on a hole
    // whose thresholds are worked out in play, and on one of another kind.
    int mostStars(int holeId, int score) const;
    // The stars that the gate before a hole of the map asks for, as the server's settings and the hole's have it.
    int unlockStars(int holeId) const;
    // More than one play of the hole can deal, helper and added draw cards included: nothing that one game counts
    // card by card can exceed it.
    int mostCards(int holeId) const;
    // One of the server's settings of the game, of one number, as the game holds it; `fallback` is the game's own.
    double setting(const char* name, double fallback) const;
    bool flag(const char* name) const;

private:
    struct Shape {
        int tableCards = 0; // Of all its strokes together.
        int openCards = 0;  // Of those, the cards that lie on no other.
        int strokes = 0;
        int drawCards = 0;
        bool timed = true;         // Unless it is known to be played without a clock.
        bool ownBonusCards = true; // It names its bonus cards, rather than taking those open at its place.
    };

    Shape shapeOf(int holeId) const;
    Shape shapeOfHole(const Value& hole, bool known) const;
    double greatestOf(const Shape& shape, int holeId, const Uses& uses) const;
    static double cardsOf(const Shape& shape);
    // The packaged hole, by id, once the holes have been read; the caller holds `_measuring`.
    const Value& holeOf(int holeId) const;
    struct Layout {
        int cards = 0;
        int open = 0;
    };
    Layout layoutOf(int layoutId) const;
    // The largest and smallest values that any buff or weekly perk of the type gives; `fallback` without one.
    // What the buffs and the weekly perks of a type give.
    std::vector<double> valuesOf(int perkType) const;
    double largestValue(int perkType, double fallback) const;
    double smallestValue(int perkType, double fallback) const;
    double largestFactor(int perkType) const { return std::max(1.0, largestValue(perkType, 1)); }

    const Registry& _registry;
    const GivenSettings& _settings; // The server's overrides of the game's.
    mutable std::mutex _measuring;
    mutable Value _holes; // By id, as text.
    mutable std::map<int, Shape> _shapes;
    mutable std::map<int, Layout> _layouts;
};

} // namespace server
