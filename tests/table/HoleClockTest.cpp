// The countdown of a timed hole.
#include "pelmo/table/cards/TimerDisplay.h"
#include "pelmo/table/powerups/MegaPowerup.h"
#include "support/UiFixture.h"

using HoleClock = UiFixture;

// Pauses nest: after two of them one unpause isn't enough, so the next 4 seconds don't count, and
// neither do the 4 between rounds. Of 3 seconds 0.5 are spent, and the 2.5 left read as 2.
TEST_F(HoleClock, CountsOnlyPlayedTimeAndRunsOutOnce) {
    int timeOuts = 0;
    const auto clock = make<TimerDisplay>([&] { ++timeOuts; }, 3);
    clock->start();
    advanceSeconds(0.5);
    clock->pause();
    clock->pause();
    clock->unpause();
    advanceSeconds(4);
    clock->unpause();
    clock->setBetweenRounds(true);
    advanceSeconds(4);
    clock->start();
    EXPECT_EQ(clock->getSecondsRemaining(), 2);
    advanceSeconds(5);
    EXPECT_EQ(timeOuts, 1);

    // Time added to a clock that has run out arms it again: 2 less 0.5 leaves 1.5, read as 1.
    clock->addTime(2);
    advanceSeconds(0.5);
    EXPECT_EQ(clock->getSecondsRemaining(), 1);
    advanceSeconds(2);
    EXPECT_EQ(timeOuts, 2);
}

TEST_F(HoleClock, RunsOutWhenTheMegaThatOutlastedItEnds) {
    int timeOuts = 0;
    const auto clock = make<TimerDisplay>([&] { ++timeOuts; }, 1);
    const auto mega = make<MegaPowerupBase>();
    MegaPowerup::setCurrentlyActive(mega);
    clock->start();
    advanceSeconds(2);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_FALSE(clock->isPaused());

    // At zero the clock only waits for the mega, without being paused.
    MegaPowerup::setCurrentlyActive({});
    stepFrames(2);
    EXPECT_EQ(timeOuts, 1);
}
