// What a cleared card is worth.
#pragma once

#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/rules/ActiveModes.h"

// A card earns all three kinds of points. Undoing it asks the same questions and takes the answers off the score.
namespace Scoring {

// The table just after the card has left it, and before the card raises the drive.
struct Situation {
    ActiveModes modes{};
    // The cards cleared since the last draw.
    int drive = 0;
    int cardsOnBoard = 0;
    // The board's snapshot; null for none.
    const PerkBuffMap* perksBuffs = nullptr;
};

int getShotPoints(const Situation& table);
// 0 for a card that lay on another.
int getClearStackPoints(const Situation& table, bool coversCards);
// 0 while cards are left.
int getClearTableauPoints(const Situation& table);

} // namespace Scoring
