// The easing of a hole that the player keeps failing.
#include "pelmo/model/courses/DynamicDifficulty.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/model/player/Progress.h"
#include "support/CoreFixture.h"

#include <set>

using namespace DynamicDifficulty;

namespace {

// Replays ended games on one hole through updateDynamicDifficultyHoleData and checks when the
// easing starts, how it grows and what clears it. The failure count runs on through a test, so
// each expectation rests on the finish() calls before it, and their order matters.
constexpr int HOLE = 7;

using HoleEasing = CoreFixture;

void finish(int times, int stars = 0, int hole = HOLE) {
    for (int game = 0; game < times; ++game) updateDynamicDifficultyHoleData(hole, stars);
}

TEST_F(HoleEasing, BeginsAtTheFifthFailureAndSurvivesARestart) {
    finish(4);
    EXPECT_FALSE(shouldDynamicallyTuneHole(HOLE));
    finish(1);
    restartCore();
    EXPECT_TRUE(shouldDynamicallyTuneHole(HOLE));
    EXPECT_EQ(getDynamicDifficultyPowerupChanceIncrease(HOLE), 0);

    std::set<int> helperCounts;
    // 301 even steps take the roll from 0.0 to 1.0 inclusive, so a top roll spilling over to 9
    // would show.
    for (int roll = 0; roll <= 300; ++roll)
        helperCounts.insert(computeDynamicDifficultyCritterCardCount(HOLE, roll / 300.0));
    EXPECT_EQ(helperCounts, (std::set{4, 5, 6, 7, 8}));

    finish(2);
    EXPECT_EQ(getDynamicDifficultyPowerupChanceIncrease(HOLE), 10);
    const auto settings = make<HoleSettings>(HOLE);
    settings->powerupDropModifier = 98;
    GameSettings::Holes[HOLE] = settings;
    // 98 + 10 would make 108, so the chance stops at 100.
    EXPECT_EQ(getDynamicDifficultyPowerupChance(HOLE), 100);
}

TEST_F(HoleEasing, OnlyABetterResultResetsTheCount) {
    finish(4);
    finish(1, 1);
    EXPECT_EQ(getHoleFailureCount(HOLE), 0);
    finish(1, 0);
    // This one star only equals the earlier one, so it counts as a failure: 1 + 1 = 2.
    finish(1, 1);
    EXPECT_EQ(getHoleFailureCount(HOLE), 2);

    PlayerItems::updateHole(HOLE, 5000, 3);
    finish(1);
    EXPECT_EQ(getHoleFailureCount(HOLE), 0);
    finish(1, 0, 1000011);
    EXPECT_EQ(getHoleFailureCount(1000011), 0);
}

} // namespace
