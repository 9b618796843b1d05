/*
 * Checks how a run of cards fills the streak meter, what each fill pays and how an undo takes it
 * back. The tiers are tested first as plain functions of a streak, with their sizes set through
 * RuleSettings. The fixture then drives a SuperStreak together with a MiniLog: each card raises
 * the streak and then the progress, and settling runs until no change is left. The log is handed
 * to nearly every step, so the tests compare its totals with the meter's own state.
 */
#include "pelmo/rules/SuperStreak.h"

#include "pelmo/rules/MiniLog.h"
#include "pelmo/rules/RuleSettings.h"
#include "pelmo/rules/StreakTiers.h"

#include <gtest/gtest.h>

namespace {

TEST(StreakTiersTest, FillsAndPointsFollowTheListOfTiers) {
    struct Case {
        std::vector<int> sizes;
        std::optional<int> perk;
        int streak;
        int points;
        int fills;
        bool isAFill;
    };
    // The last size repeats for good: {5, 10, 20} is filled at 5, 15, 35, 55 and 75. An empty list
    // works as {14}. Each fill is worth 500 points, and a perk of 0 acts as a size of 1, so a
    // streak of 3 pays 1500.
    const Case cases[] = {
        {{14}, {}, 0, 0, 0, false},
        {{14}, {}, 13, 0, 0, false},
        {{14}, {}, 42, 1500, 3, true},
        {{}, {}, 29, 1000, 2, false},
        {{5, 10, 20}, {}, 10, 500, 1, false},
        {{5, 10, 20}, {}, 15, 1000, 2, true},
        {{5, 10, 20}, {}, 75, 2500, 5, true},
        // The minimum and the perk count for points, but not for sounds.
        {{3}, {}, 6, 500, 2, true},
        {{14}, 10, 20, 1000, 1, false},
        // A size below 1 is taken as 1.
        {{0}, {}, 7, 500, 7, true},
        {{4, -2}, {}, 6, 500, 3, true},
        {{14}, 0, 3, 1500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The setting outlives this test, and the last row leaves it at 14, the size that the
        // tests below count with.
        RuleSettings::GreatShotCount = c.sizes;
        EXPECT_EQ(StreakTiers::points(c.streak, c.perk), c.points);
        EXPECT_EQ(StreakTiers::fills(c.streak), c.fills);
        EXPECT_EQ(StreakTiers::isAFill(c.streak), c.isAFill);
    }
}

class SuperStreakTest : public testing::Test {
protected:
    // Gives the points won.
    int play(int cards, bool settling = true) {
        int points = 0;
        while (cards-- > 0) {
            streak.setStreak(streak.CurrentStreak + 1, log);
            // setProgress gives no value when there is nothing to pay.
            points += streak.setProgress(streak.CurrentProgress + 1, log).value_or(0);
            if (settling) settle();
        }
        return points;
    }
    void settle() {
        while (streak.settle(log) != SuperStreak::Change::None) {
        }
    }

    SuperStreak streak;
    MiniLog log;
};

TEST_F(SuperStreakTest, EachTierPaysMoreThanTheLast) {
    EXPECT_EQ(play(13), 0);
    EXPECT_EQ(play(1), 500);
    EXPECT_EQ(play(16), 1000);
    EXPECT_EQ(streak.NumBonusCardsEarned, 2);
    EXPECT_EQ(streak.CurrentProgress, 2);
    EXPECT_EQ(std::tie(log.NumStreaks, log.NumStreakCards, log.NumSuperStreaks, log.TotalSuperStreakPoints),
              std::tuple(1, 30, 1, 1500));
}

TEST_F(SuperStreakTest, LaterFillsOfOneBurstBringCardsButNoPoints) {
    // The second fill, at 28, comes before the first has been settled, so it pays nothing.
    EXPECT_EQ(play(28, false), 500);
    settle();
    EXPECT_EQ(streak.NumBonusCardsEarned, 2);
}

TEST_F(SuperStreakTest, UndoingAFillTakesItsCardsAndPointsBack) {
    streak.perks.extraCards = 1;
    play(14);
    EXPECT_EQ(streak.NumBonusCardsEarned, 2);

    streak.undoStreak(log);
    // The flag is false for a played card and true for a draw, as in the next test. All is back at
    // 13 in the first tier, so the card played again earns the same 500.
    EXPECT_EQ(streak.undoProgress(false, log), 500);
    settle();
    EXPECT_EQ(std::tie(streak.CurrentStreak, streak.CurrentProgress, streak.StreakTier, streak.NumBonusCardsEarned),
              std::tuple(13, 13, 0, 0));
    EXPECT_EQ(std::tie(log.NumSuperStreaks, log.NumSuperStreakMeterFills, log.TotalSuperStreakPoints),
              std::tuple(0, 0, 0));
    EXPECT_EQ(play(1), 500);
}

TEST_F(SuperStreakTest, UndoingADrawOneShortOfAFillCostsNothing) {
    play(13);
    // The state has to be saved before the streak breaks, or the undo would have no 13 to go back
    // to.
    streak.saveForUndo();
    streak.breakStreak();
    streak.undoStreak(log);
    EXPECT_EQ(streak.undoProgress(true, log), 0);
    EXPECT_EQ(streak.CurrentProgress, 13);
}

} // namespace
