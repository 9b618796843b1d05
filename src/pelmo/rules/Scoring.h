// What a cleared card is worth.
#pragma once

#include "pelmo/rules/ActiveModes.h"

#include <optional>

// A card earns all three kinds of points. Undoing it asks the same questions and takes the answers off the score.
namespace Scoring {

// What the running perks give, as the board reads them at the moment of the play.
struct Perks {
    // Factors on the points of a played card and of a cleared tableau.
    double playCard = 1;
    double clearBoard = 1;
    // The factor on the drive's share of a card's points, while a perk gives one.
    std::optional<double> drive{};
};

// The table just after the card has left it, and before the card raises the drive.
struct Situation {
    ActiveModes modes{};
    // The cards cleared since the last draw.
    int drive = 0;
    int cardsOnBoard = 0;
    Perks perks{};
};

int getShotPoints(const Situation& table);
// 0 for a card that lay on another.
int getClearStackPoints(const Situation& table, bool coversCards);
// 0 while cards are left.
int getClearTableauPoints(const Situation& table);

} // namespace Scoring
