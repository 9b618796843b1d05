// The hole on the table: starting one, and what it is doing.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <optional>
#include <string>

namespace msg {
class GetCustomStarsReply;
}

class GlimElement;

class HoleInPlay : public Port<HoleInPlay> {
public:
    // A board exists and its hole is not over.
    virtual bool inProgress() { return false; }
    // A board exists and is between exitGame and the clearing of its table.
    virtual bool leaving() { return false; }
    // A board exists and its GameFinishing is set.
    virtual bool isFinishing() { return false; }
    // That board's draw pile is a full deck.
    virtual bool uses52CardRules() { return false; }
    // What that board's perks do: remove the hazards, make the objective "clearTab", and add cards to the draw pile.
    virtual bool hazardsCleared() { return false; }
    virtual bool challengeCleared() { return false; }
    virtual int perkBuffBonusDrawCards() { return 0; }

    // The id of the board's hole; nothing without one.
    virtual std::optional<int> holeID() { return std::nullopt; }

    struct CardCounts {
        int drawn = 0;
        // On the tableau, and those of them that fit the discard.
        int tappable = 0;
        int playable = 0;
    };
    // Nothing without a board.
    virtual std::optional<CardCounts> cardCounts() { return std::nullopt; }
    // As Buffs::isActive, by the name of the premium item.
    virtual bool isPowerupBuffActive(const std::string& /*name*/) { return false; }
    // MegaPowerup has a current purchase.
    virtual bool hasMegaPurchase() { return false; }

    // The cards in the board's draw pile; nothing without a board.
    virtual std::optional<int> drawPileSize() { return std::nullopt; }
    // A board exists, and the super streak's premium item (1011) is not locked for its hole.
    virtual bool superStreakUnlocked() { return false; }
    // As the GreatShotMeter methods of the same names.
    virtual int getGreatshotRequirement(int /*tier*/) { return 0; }
    virtual bool isStreakAFill(int /*streak*/) { return false; }
    virtual int streakFills(int /*streak*/) { return 0; }

    // Ends the hole in progress as the board's exitGame(false) does.
    virtual void exitGame() {}

    // As the board's methods of the same names; nothing without a board.
    virtual void onPause(bool /*stopMusic*/) {}
    virtual void onResume() {}
    // The board is between the end of its hole and the result.
    virtual bool inLeeway() { return false; }
    // As HudStarMeter::loadCustomStars.
    virtual void loadCustomStars(const msg::GetCustomStarsReply& /*reply*/) {}
    // Warms up the movies of the rampage.
    virtual void prepGlimMovies() {}

    // The table's HUD; null unless a hole is running.
    virtual GlimElement* runningHUD() { return nullptr; }
};
