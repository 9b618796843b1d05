// What a won hole opens on the map: the next hole, and the next course once the stars are there.
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "support/TableFixture.h"

using namespace Table;

namespace {

// The report goes nowhere, so the progress is only what each case records itself.
struct QuietScreens : HoleScreens {
    void sendEndGameMessage(const Ref<GameBoard>&, const Callback<const ServerError*>&, const Callback<>&) override {}
    void showResult(const Ref<HoleDescriptor>&) override {}
};

struct Case {
    const char* name;
    // Each hole lies before the first hole of a course, and the cases come in the map's order.
    int hole;
    // Already recorded for the hole; 0 plays it for the first time.
    int starsHeld;
    // Against the stars that the next course asks for.
    int starsShort;
    bool opensHole;
    bool opensCourse;
    int newStars;
};

class BoardResult : public TableFixture {
protected:
    BoardResult() { HoleScreens::plug(screens); }

    QuietScreens screens;
};

} // namespace

TEST_F(BoardResult, AWinOpensWhatItsStarsReach) {
    // A win here earns 3 stars.
    constexpr Case CASES[] = {
        {"first win, just enough stars", 18, 0, 3, true, true, 3},
        {"first win, a star short", 36, 0, 4, true, false, 3},
        {"replay of a course already open", 54, 3, -1, false, false, 0},
        {"replay whose better result opens the course", 72, 1, 2, false, true, 2},
    };
    for (const Case& test : CASES) {
        SCOPED_TRACE(test.name);
        if (test.starsHeld > 0) PlayerItems::updateHole(test.hole, 1, test.starsHeld);
        const int gate = MapCourses::getHoleByID(test.hole + 1)->unlockStars();
        const int recorded = PlayerItems::getTotalStars() - PlayerItems::getBonusStars();
        // The records that startHole adds below count as well.
        const int added = PlayerItems::getCurrentHoleID() < test.hole ? 1 : 0;
        PlayerItems::setBonusStars(gate - test.starsShort - recorded - added);
        LocalStorage::Data().set("CurrentHoleFailures", 4);

        const auto board =
            startHole({.tableaux = {"5H 6H"}, .pile = "4C", .starCriteria = {100, 200, 300}, .id = test.hole});
        ASSERT_EQ(PlayerItems::getTotalStars(), gate - test.starsShort);
        play("5H 6H");
        ASSERT_TRUE(runUntil([&] { return board->GameOver; }));

        EXPECT_EQ(board->NumStarsEarned(), 3);
        EXPECT_EQ(board->PlayerUnlockedNextHole, test.opensHole);
        EXPECT_EQ(board->PlayerUnlockedNextCourse, test.opensCourse);
        EXPECT_EQ(board->NewStarsEarned, test.newStars);
        EXPECT_EQ(LocalStorage::Data()["CurrentHoleFailures"].asInt(), test.opensHole ? 0 : 4);
        advanceSeconds(10);
    }
}

// A score that lands on a star's line earns that star, as the server counts it.
TEST_F(BoardResult, AScoreOnAStarsLineEarnsThatStar) {
    // A hole of its own each time, as a hole keeps the lines that it first worked out.
    int hole = 40;
    const auto playedTo = [&](std::vector<int> criteria) {
        const auto board =
            startHole({.tableaux = {"5H 6H"}, .pile = "4C", .starCriteria = std::move(criteria), .id = ++hole});
        play("5H 6H");
        EXPECT_TRUE(runUntil([&] { return board->GameOver; }));
        const std::pair result{board->TotalScore(), board->NumStarsEarned()};
        advanceSeconds(10);
        return result;
    };
    const int score = playedTo({1, 2, 3}).first;
    ASSERT_GT(score, 3);
    const struct {
        std::vector<int> criteria;
        int stars;
    } lines[] = {{{score, score + 1, score + 2}, 1},
                 {{score - 1, score, score + 1}, 2},
                 {{score - 2, score - 1, score}, 3},
                 {{score + 1, score + 2, score + 3}, 0}};
    for (const auto& [criteria, stars] : lines) {
        SCOPED_TRACE(criteria.front());
        EXPECT_EQ(playedTo(criteria), std::pair(score, stars));
    }
}
