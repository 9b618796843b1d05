// The points for what is left when the last stroke of a hole is done.
#pragma once

#include "base/Numbers.h"
#include "pelmo/rules/RuleSettings.h"

namespace LeftoverBonus {

inline constexpr int POINTS_PER_SECOND = 1000;

// Under the 52-card rules each card is worth more than the one before. They count from 1.
inline double risingCardPoints(int cardNumber) {
    return RuleSettings::Setting52Card_LeftoverDrawBonusPointBase +
           static_cast<double>(cardNumber) * RuleSettings::Setting52Card_LeftoverDrawBonusPointIncrease;
}

inline int forCards(int count, double perkFactor, bool rules52) {
    if (!rules52) return toInt(count * (RuleSettings::LeftoverDrawBonusPoints * perkFactor));
    int bonus = 0;
    for (int number = 1; number <= count; ++number) bonus = toInt(bonus + risingCardPoints(number) * perkFactor);
    return bonus;
}

} // namespace LeftoverBonus
