// The arithmetic of the super streak: how long its tiers are, and what a streak is worth.
#pragma once

#include <optional>

namespace StreakTiers {

inline constexpr int MIN_STREAK_REQ = 5;

// `perkLength` is the value of the perk that shortens tiers, while one is active. Never below 1.
int requirement(int tier, std::optional<int> perkLength);
int points(int streak, std::optional<int> perkLength);

// These two choose sounds, and know neither the minimum nor the perk.
int fills(int streak);
bool isAFill(int streak);

} // namespace StreakTiers
