// The points of a card, and the statistics of a hole.
#include "pelmo/rules/Scoring.h"

#include "pelmo/rules/MiniLog.h"
#include "pelmo/rules/RuleSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

TEST(CardScoring, TheModesMultiplyAllThreeKindsOfPoints) {
    RuleSettings::VaveScoreMultiplier = 3;
    RuleSettings::SuperFlawlessScoreMultiplier = 4;
    const struct {
        ActiveModes modes;
        int drive, shot, stack, tableau;
    } cases[] = {{{}, 0, 100, 200, 500},
                 {{}, 4, 200, 200, 500},
                 {{.flawless = true}, 1, 250, 400, 1000},
                 {{.vave = true}, 2, 450, 600, 1500},
                 {{.flawless = true, .superFlawless = true}, 1, 500, 800, 2000},
                 {{.vave = true, .superFlawless = true}, 0, 300, 600, 1500},
                 {{.vave = true, .flawless = true}, 3, 875, 1000, 2500}};
    // A shot is worth 100 and 25 more for each step of the drive, times the modes. Vave counts 3
    // and flawless 2, and together they add up to 5: (100 + 3 x 25) x 5 = 875. Super flawless puts
    // its 4 in place of the 2, but without flawless it changes nothing, as the row with 300 shows.
    for (const auto& expected : cases) {
        const Scoring::Situation table{.modes = expected.modes, .drive = expected.drive};
        EXPECT_EQ(Scoring::getShotPoints(table), expected.shot);
        EXPECT_EQ(Scoring::getClearStackPoints(table, false), expected.stack);
        EXPECT_EQ(Scoring::getClearTableauPoints(table), expected.tableau);
    }
    EXPECT_EQ(Scoring::getClearStackPoints({}, true), 0);
    // One card left on the board is enough to leave the tableau unpaid.
    EXPECT_EQ(Scoring::getClearTableauPoints({.cardsOnBoard = 1}), 0);
}

TEST(CardScoring, PerksScaleThePointsWithACutAtEachStep) {
    const Scoring::Situation table{
        .modes = {.flawless = true}, .drive = 1, .perks = {.playCard = 1.5, .clearBoard = 1.5, .drive = 1.5}};
    // 100 + 25 x 1.5 is cut to 137, then doubled and raised by half.
    EXPECT_EQ(Scoring::getShotPoints(table), 411);
    // 500 x 2 x 1.5. The stack has no perk of its own, so it stays at 200 x 2. For the shot above,
    // leaving out the first cut would give 412.
    EXPECT_EQ(Scoring::getClearTableauPoints(table), 1500);
    EXPECT_EQ(Scoring::getClearStackPoints(table, false), 400);
}

TEST(PlayStatistics, ACardCountsByItsHazardOrElseItsSuit) {
    MiniLog log;
    // A water hazard or sand wedge takes the place of the suit in the count, but rough does not:
    // the second heart is counted, the first and the club are not. Vave with flawless counts as
    // pelmo mode alone, and super flawless without flawless counts as no flawless at all.
    log.removeCard({SUIT_HEARTS, HazardKind::Water}, {.vave = true, .flawless = true});
    log.removeCard({SUIT_HEARTS, HazardKind::Rough}, {.vave = true, .superFlawless = true});
    log.removeCard({SUIT_CLUBS, HazardKind::SandWedge}, {.flawless = true});
    log.removeCard({SUIT_BONUS}, {.superFlawless = true});
    EXPECT_EQ((std::array{log.NumCardsCleared, log.NumWaterHazardsCleared, log.NumSandHazardsCleared,
                          log.NumHeartsCleared, log.NumClubsCleared}),
              (std::array{4, 1, 1, 1, 0}));
    EXPECT_EQ((std::array{log.NumCardsPlayedInPelmoMode, log.NumCardsPlayedInVaveMode, log.NumCardsPlayedInFlawless}),
              (std::array{1, 1, 1}));
}

TEST(PlayStatistics, EpisodesCountInWholeSecondsAndRecordsStand) {
    MiniLog log;
    double now = 1000;
    // Each episode is cut to whole seconds before it is added, so 2.9 and 3.2 give 2 + 3 = 5,
    // where the uncut sum would give 6. The clock runs in milliseconds.
    for (const double seconds : {2.9, 3.2}) {
        log.startFlawless(now);
        now += seconds * 1000;
        log.endFlawless(now);
        log.draw(2);
        // Clearing the tableau sets its own count of draws back to 0, so just the last draw stays
        // in it, while the total goes on to 2 + 2 + 1.
        log.clearTableau();
    }
    log.draw(1);
    log.playBonusCard(BONUS_EXPLOSIVE);
    log.setStreak(6);
    log.setStreak(4);
    EXPECT_EQ(log.FlawlessModeTime, 5);
    EXPECT_EQ(log.HighestStreak, 6);
    EXPECT_EQ(std::pair(log.NumCardsDrawn, log.NumCardsDrawnInTableau), std::pair(5, 1));
    EXPECT_EQ(log.toString(), "F,N,F,N,B3");
}

} // namespace

TEST(PlayStatistics, TheWatcherHearsOfEntriesClearsAndOnlyNewRecordStreaksEvenAfterAReset) {
    struct : MiniLog::Watcher {
        void enteredVave() override { heard.emplace_back("vave"); }
        void enteredFlawless() override { heard.emplace_back("flawless"); }
        void enteredPelmo() override { heard.emplace_back("pelmo"); }
        void clearedCard(const MiniLog::ClearedCard& card) override {
            heard.push_back("card " + std::to_string(card.suit));
        }
        void removedRough(int count) override { heard.push_back("rough " + std::to_string(count)); }
        void reachedStreak(int streak) override { heard.push_back("streak " + std::to_string(streak)); }

        // Holds the calls in the order they came, so the one comparison at the end checks the
        // order too.
        std::vector<std::string> heard;
    } watcher;
    MiniLog log(&watcher);
    log.setStreak(3);
    // The reset drops the record of 3 but keeps the watcher. The streak of 2 is therefore a new
    // record, the 1 after it is not, and the 4 is again.
    log.reset();
    log.startVave(0);
    log.startFlawless(0);
    log.startPelmo(0);
    log.setStreak(2);
    log.setStreak(1);
    log.setStreak(4);
    log.removeRough(2);
    log.removeCard({SUIT_SPADES}, {});
    EXPECT_EQ(watcher.heard, (std::vector<std::string>{"streak 3", "vave", "flawless", "pelmo", "streak 2", "streak 4",
                                                       "rough 2", "card 2"}));
}
