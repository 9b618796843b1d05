/*
 * Splits a streak into whole tiers and the cards left over. `locate` walks the list of tier sizes
 * and then repeats the last one without end. `points` feeds it the sizes from `requirement`, while
 * the two functions for sounds feed it the listed sizes directly. Both sources give at least 1,
 * which its division relies on.
 */
#include "pelmo/rules/StreakTiers.h"

#include "base/Numbers.h"
#include "pelmo/rules/RuleSettings.h"

#include <algorithm>

namespace {

struct Position {
    int tiers = 0;
    // Cards beyond the last whole tier.
    int rest = 0;
};

int lastTier() {
    return std::max(0, static_cast<int>(RuleSettings::GreatShotCount.size()) - 1);
}

int listedSize(int tier) {
    const auto& sizes = RuleSettings::GreatShotCount;
    if (sizes.empty()) return std::max(1, RuleSettings::DefaultGreatShotCount);
    return std::max(1, sizes[static_cast<size_t>(std::clamp(tier, 0, lastTier()))]);
}

// With sizes 5, 6 and 7, a streak of 20 loses 5 and 6, and the remaining 9 make one tier of 7:
// three tiers, rest 2.
template <class SizeOfTier>
Position locate(int streak, SizeOfTier sizeOf) {
    Position at{.rest = std::max(0, streak)};
    for (; at.tiers < lastTier(); ++at.tiers) {
        if (at.rest < sizeOf(at.tiers)) return at;
        at.rest -= sizeOf(at.tiers);
    }
    const int repeating = sizeOf(at.tiers);
    return {at.tiers + at.rest / repeating, at.rest % repeating};
}

} // namespace

int StreakTiers::requirement(int tier, std::optional<int> perkLength) {
    const int size = std::max(MIN_STREAK_REQ, listedSize(tier));
    // A perk may go below the minimum but cannot lengthen a tier.
    return perkLength ? std::clamp(*perkLength, 1, size) : size;
}

int StreakTiers::points(int streak, std::optional<int> perkLength) {
    const int tiers = locate(streak, [&](int tier) { return requirement(tier, perkLength); }).tiers;
    return wrappingMultiply(tiers, RuleSettings::GreatShotPointsPerTier);
}

int StreakTiers::fills(int streak) {
    return locate(streak, listedSize).tiers;
}

bool StreakTiers::isAFill(int streak) {
    return streak > 0 && locate(streak, listedSize).rest == 0;
}
