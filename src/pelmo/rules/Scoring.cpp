// What a cleared card is worth.
#include "pelmo/rules/Scoring.h"

#include "base/Numbers.h"
#include "pelmo/rules/RuleSettings.h"

namespace Scoring {
namespace {

// The modes do not multiply with each other: vave is looked at first, then super flawless, then
// flawless, and one factor comes out. Within vave, flawless only chooses between two factors.
double getScoreMultiplier(const ActiveModes& modes) {
    if (modes.vave) return modes.flawless ? RuleSettings::PelmoScoreMultiplier : RuleSettings::VaveScoreMultiplier;
    if (modes.superFlawless) return RuleSettings::SuperFlawlessScoreMultiplier;
    return modes.flawless ? RuleSettings::FlawlessScoreMultiplier : 1;
}

int scaled(int points, const Situation& table, double perkFactor) {
    return toInt(points * getScoreMultiplier(table.modes) * perkFactor);
}

} // namespace

int getShotPoints(const Situation& table) {
    // The drive perk leaves the basic points alone. With 100 basic points, 10 per card of drive, a
    // drive of 3 and a perk of 2, the base is 100 + 30 * 2 = 160.
    const double drivePoints = static_cast<double>(table.drive) * RuleSettings::CardPointsStreakMultiplier;
    const int base = toInt(RuleSettings::CardPoints + drivePoints * table.perks.drive.value_or(1));
    return scaled(base, table, table.perks.playCard);
}

int getClearStackPoints(const Situation& table, bool coversCards) {
    return coversCards ? 0 : toInt(RuleSettings::ClearStackPoints * getScoreMultiplier(table.modes));
}

int getClearTableauPoints(const Situation& table) {
    if (table.cardsOnBoard > 0) return 0;
    return scaled(RuleSettings::ClearTableauPoints, table, table.perks.clearBoard);
}

} // namespace Scoring
