// What the explosive, the skyball and the worm share: a moving zone that clears the uncovered cards it reaches.
#pragma once

#include "base/Ref.h"

#include <unordered_set>

class GameBoard;
class GameCard;
class MiniLog;

// Acts on the board in play. The scheduler keeps a running action alive.
class HelperSweep : public RefCounted {
protected:
    // The radius is multiplied by the board's perk of that type; `cleared` is the statistic to count in.
    HelperSweep(const Ref<GameCard>& helper, double radius, int perkType, int MiniLog::*cleared);

    // From the bottom of the display order up.
    void scan();
    virtual bool reaches(const GameCard& card) const = 0;
    virtual void beforeHit(const GameCard& card) { spareCardsUnder(card); }
    virtual void throwOff(const Ref<GameCard>& card) = 0;

    void spareCardsUnder(const GameCard& card);
    void throwAwayFrom(const Ref<GameCard>& card, double x) const;

    Ref<GameBoard> Board;
    Ref<GameCard> Helper;
    double MaxRadius;

private:
    void hitCard(const Ref<GameCard>& card);

    int MiniLog::*_cleared;
    std::unordered_set<Ref<GameCard>> _safeCards;
};
