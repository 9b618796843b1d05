// What a cleared card is worth.
#include "pelmo/rules/Scoring.h"

#include "base/Numbers.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameSettings.h"

namespace Scoring {
namespace {

double getScoreMultiplier(const ActiveModes& modes) {
    if (modes.vave) return modes.flawless ? GameSettings::PelmoScoreMultiplier : GameSettings::VaveScoreMultiplier;
    if (modes.superFlawless) return GameSettings::SuperFlawlessScoreMultiplier;
    return modes.flawless ? GameSettings::FlawlessScoreMultiplier : 1;
}

int scaled(int points, const Situation& table, int perkType) {
    return toInt(points * getScoreMultiplier(table.modes) *
                 PerkBuffManager::getPerkBuffFactor(table.perksBuffs, perkType));
}

} // namespace

int getShotPoints(const Situation& table) {
    const PerkBuffValue driveBoost = PerkBuffManager::getPerkBuffValueMax(msg::PerkBuff::SUPER_STREAK_BONUS_POINTS);
    const double drivePoints = static_cast<double>(table.drive) * GameSettings::CardPointsStreakMultiplier;
    const int base = toInt(GameSettings::CardPoints + drivePoints * (driveBoost.active ? driveBoost.value : 1));
    return scaled(base, table, msg::PerkBuff::POINTS_PLAY_CARD);
}

int getClearStackPoints(const Situation& table, bool coversCards) {
    return coversCards ? 0 : toInt(GameSettings::ClearStackPoints * getScoreMultiplier(table.modes));
}

int getClearTableauPoints(const Situation& table) {
    if (table.cardsOnBoard > 0) return 0;
    return scaled(GameSettings::ClearTableauPoints, table, msg::PerkBuff::POINTS_CLEAR_BOARD);
}

} // namespace Scoring
