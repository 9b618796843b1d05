// What a hole's report says, and when its stored copy goes.
#include "pelmo/model/player/EndGameManager.h"

#include "base/Json.h"
#include "messages/Message.h"
#include "messages/proto/play.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/OfflineGames.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/player/Progress.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Http.h"
#include "support/SignedInFixture.h"
#include "support/StalledDisk.h"

#include <gmock/gmock.h>

namespace {

class EndGameReport : public SignedInFixture {
protected:
    static constexpr int HOLE = 1;

    EndGameReport() {
        MapCourses::init();
        PlayerItems::init();
    }

    static FinishedHole startHole(bool metChallenge, bool playedAllStrokes) {
        TolvanePelmo::CurrentGame = std::make_shared<OfflineGames::GameSession>();
        TolvanePelmo::CurrentGame->mutable_start()->set_hole_id(HOLE);
        TolvanePelmo::CurrentGame->mutable_start()->set_version(msg::CLIENT_BUILD);
        return {.hole = MapCourses::getHoleByID(HOLE),
                .metChallenge = metChallenge,
                .playedAllStrokes = playedAllStrokes,
                .stars = 2,
                .score = 7500, // With the end bonus, two stars on the hole.
                .endBonus = 3000};
    }

    bool sendSucceeds(const FinishedHole& result) {
        std::optional<bool> succeeded;
        EndGameManager::sendEndGameMessage(result, [&](const ServerError* error) { succeeded = !error; });
        runUntil([&] { return succeeded.has_value(); });
        return succeeded.value_or(false);
    }
};

TEST_F(EndGameReport, OfflineEachOutcomeIsStoredWithItsStarsScoreAndLife) {
    ServerGate::disconnect();
    struct Case {
        bool metChallenge, playedAllStrokes;
        int stars, score, lives;
    };
    for (const Case& c : {Case{true, false, 0, 7500, 2}, {false, true, 0, 10500, 3}, {true, true, 2, 10500, 3}}) {
        PlayerItems::setLives(2);
        EXPECT_FALSE(sendSucceeds(startHole(c.metChallenge, c.playedAllStrokes)));
        const auto games = OfflineGames::waiting(10);
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].end().stars(), c.stars);
        EXPECT_EQ(games[0].end().score(), c.score);
        EXPECT_EQ(PlayerItems::getHoleStars(HOLE), c.stars);
        EXPECT_EQ(PlayerItems::getLives(), c.lives);
        OfflineGames::remove(games);
    }
}

// Offline, the device alone holds the result: while the disk is slow the hole's end does not show, and once it does, a
// run killed then finds the result.
TEST_F(EndGameReport, AnOfflineResultIsOnTheDiskWhenTheHoleHasEnded) {
    ServerGate::disconnect();
    const FinishedHole result = startHole(true, true);
    // The player as the hole began, on the disk.
    PlayerItems::save();
    platform::ObjectStore::waitForWrites();
    Value found;
    {
        const StalledDisk disk;
        bool ended = false;
        EndGameManager::sendEndGameMessage(result, {}, [&] {
            ended = true;
            found = storeOnDisk();
        });
        EXPECT_FALSE(ended);
        stepFrames();
        EXPECT_TRUE(ended);
    }
    ASSERT_TRUE(found["playerInfo"].bytes());
    PlayerItems::clear();
    PlayerItems::load(*found["playerInfo"].bytes());
    EXPECT_EQ(PlayerItems::getHoleStars(HOLE), 2);
    EXPECT_EQ(found["Games"].size(), 1u);
}

TEST_F(EndGameReport, AnAcceptedReportLeavesTheStore) {
    const FinishedHole result = startHole(true, true);
    ServerGate::sendMessage(TolvanePelmo::CurrentGame->start());
    EXPECT_TRUE(sendSucceeds(result));
    EXPECT_TRUE(OfflineGames::waiting(10).empty());
}

// The network goes as the report leaves: once its retries are spent the game waits in the store, no longer in flight,
// for the sync to take it up.
TEST_F(EndGameReport, AReportThatTheNetworkLosesOnItsWayIsLeftForTheSync) {
    const FinishedHole result = startHole(true, true);
    ServerGate::sendMessage(TolvanePelmo::CurrentGame->start());
    stepFrames(5);
    platform::Http::setOffline(true);
    std::optional<std::string> failure;
    EndGameManager::sendEndGameMessage(result, [&](const ServerError* error) { failure = error ? error->type : ""; });
    runUntil([&] { return failure.has_value(); });
    platform::Http::setOffline(false);
    ASSERT_TRUE(failure.has_value()) << "the report was not answered";
    EXPECT_NE(*failure, "");
    const auto games = OfflineGames::waiting(10);
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].start().hole_id(), HOLE);
    EXPECT_EQ(games[0].end().stars(), 2);
}

TEST_F(EndGameReport, ATournamentHoleCountsOnlyForTheTournamentThatItBeganIn) {
    // The first tournament ended long ago; the second is on.
    TournamentEvent::init(Json::parseOrThrow(R"([{"id": 1, "course_id": 1000005, "mode_thresholds": [1],
        "strings": {}, "tournaments": [{"id": 10, "start": 1, "end": 1000},
                                       {"id": 11, "start": 1000, "end": 2100000000}]}])"));
    const int hole = TournamentEvent::FIRST_HOLE_ID;
    ServerGate::disconnect();
    for (const int begunIn : {10, 11}) {
        FinishedHole result = startHole(true, true);
        result.hole = MapCourses::getHoleByID(hole);
        result.tournamentID = begunIn;
        sendSucceeds(result);
        EXPECT_EQ(PlayerItems::getHoleTournamentScore(hole, 11), begunIn == 11 ? 10500 : 0) << begunIn;
        EXPECT_EQ(PlayerItems::getHoleTournamentScore(hole, 10), 0) << begunIn;
        OfflineGames::remove(OfflineGames::waiting(10));
    }
}

// What the server refuses counts nowhere: the hole is as it was before, so that no later launch rebuilds the result
// from the device's records and has the server take it after all.
// The result screen has celebrated the win by then, so the player is told that it does not count.
TEST_F(EndGameReport, ARefusedReportIsDroppedSoThatNoSyncSendsItAgain) {
    struct Told : Alerts {
        Told() { plug(*this); }
        void tell(const std::string& title, const std::string&) override { titles.push_back(title); }
        std::vector<std::string> titles;
    } told;
    for (const bool wonBefore : {false, true}) {
        SCOPED_TRACE(wonBefore ? "won before" : "never won");
        told.titles.clear();
        PlayerItems::clearHole(HOLE);
        if (wonBefore) PlayerItems::updateHole(HOLE, 4500, 1);
        FinishedHole result = startHole(true, true);
        // More stars than a hole of the map has: the server takes it for a forged result.
        result.stars = 4;
        ServerGate::sendMessage(TolvanePelmo::CurrentGame->start());
        EXPECT_FALSE(sendSucceeds(result));
        EXPECT_TRUE(OfflineGames::waiting(10).empty());
        EXPECT_FALSE(EndGameManager::showOfflineMessage());
        EXPECT_EQ(PlayerItems::getHoleStars(HOLE), wonBefore ? 1 : 0);
        EXPECT_EQ(PlayerItems::getHoleScore(HOLE), wonBefore ? 4500 : 0);
        EXPECT_EQ(PlayerItems::getHighestHoleCompleted(), wonBefore ? HOLE : 0);
        EXPECT_THAT(told.titles, testing::ElementsAre("NOT COUNTED"));
    }
}

// Nor does what the device gave for the win at its end, before the server answered: the life given back for clearing
// every card, and the ladder's next hole made free.
TEST_F(EndGameReport, ARefusedWinTakesBackTheLifeAndTheFreeHoleThatItsEndGave) {
    struct Quiet : Alerts {
        Quiet() { plug(*this); }
        void tell(const std::string&, const std::string&) override {}
    } quiet;
    // The server's count of lives, which the refresh after a refusal brings, would hide the device's own.
    const bool authority = std::exchange(GameSettings::ClientLifeAuthority, true);
    TournamentEvent::init(Json::parseOrThrow(R"([{"id": 1, "course_id": 1000005, "mode_thresholds": [1],
        "strings": {}, "tournaments": [{"id": 11, "start": 1, "end": 2100000000}]}])"));
    const int ladderHole = TournamentEvent::FIRST_HOLE_ID;
    for (const bool ladder : {false, true}) {
        SCOPED_TRACE(ladder ? "a ladder's hole played free" : "a hole of the map");
        PlayerItems::setLives(2);
        FinishedHole result = startHole(true, true);
        result.stars = 4;
        if (ladder) {
            result.hole = MapCourses::getHoleByID(ladderHole);
            result.tournamentID = 11;
            TolvanePelmo::CurrentGame->mutable_start()->set_hole_id(ladderHole);
            // Its start spent the free hole; its end made the next one free.
            result.freeHoleBefore = 0;
        }
        PlayerItems::setFreeHoleID(ladderHole + 1);
        ServerGate::sendMessage(TolvanePelmo::CurrentGame->start());
        EXPECT_FALSE(sendSucceeds(result));
        EXPECT_EQ(PlayerItems::getLives(), 2);
        EXPECT_EQ(PlayerItems::getFreeHoleID(), ladder ? 0 : ladderHole + 1);
    }
    GameSettings::ClientLifeAuthority = authority;
}

} // namespace
