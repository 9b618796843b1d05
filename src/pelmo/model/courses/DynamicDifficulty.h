// Eases a progression hole that the player keeps failing. The count is kept in the player's store.
#pragma once

namespace DynamicDifficulty {

// How often in a row the hole has ended without more stars than before.
int getHoleFailureCount(int holeid);
bool shouldDynamicallyTuneHole(int holeid);
// In percentage points.
double getDynamicDifficultyPowerupChanceIncrease(int holeid);
// The hole's own modifier with that increase, as analytics report it.
double getDynamicDifficultyPowerupChance(int holeid);
// The helper cards that an eased hole gives, for a roll in [0, 1] that the caller draws from the hole's generator.
int computeDynamicDifficultyCritterCardCount(int holeid, double roll);

// For every end of a hole. A loss, an exit and a restart earn 0 stars.
void updateDynamicDifficultyHoleData(int holeid, int starsEarned);

} // namespace DynamicDifficulty
