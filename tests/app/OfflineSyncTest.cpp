// Holes that were won out of the server's reach get there, once.
#include "pelmo/app/data/OfflineSync.h"

#include "app/GameFixture.h"
#include "messages/Message.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/play.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/StoredRecords.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/model/player/OfflineGames.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/net/ServerGate.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Http.h"

#include <fmt/format.h>

class OfflinePlay : public GameFixture {
protected:
    // Each game ends a minute after the one before, within the last two hours, as holes played one after another do.
    OfflineGames::GameSession win(int holeID, int stars = 1) {
        OfflineGames::GameSession game;
        constexpr double MINUTE = 60'000;
        game.set_timestamp(static_cast<double>(platform::Clock::epochMilliseconds()) - (120 - _played++) * MINUTE);
        game.mutable_start()->set_hole_id(holeID);
        // Played on this device, as the board reports it; a game without the build was rebuilt from results.
        game.mutable_start()->set_version(msg::CLIENT_BUILD);
        msg::GameEnd& end = *game.mutable_end();
        end.set_hole_id(holeID);
        // The score of the hole's last star won, which the server holds to.
        end.set_score(GameSettings::findHole(holeID)->starCriteria.at(stars - 1));
        end.set_stars(stars);
        end.set_met_objective(true);
        end.set_met_challenge(true);
        msg::setChecksum(end, end.score());
        PlayerItems::updateHole(holeID, end.score(), end.stars());
        EXPECT_TRUE(OfflineGames::store(game));
        return game;
    }

    void winUndelivered(int holeID, int stars = 1) { OfflineGames::onGameEndAnswered(win(holeID, stars), false); }
    static size_t storedGames() { return LocalStorage::Data()["Games"].size(); }

    int _played = 0;
};

TEST_F(OfflinePlay, AGuestsWholeProgressGoesUpInBatches) {
    start(60);
    EXPECT_EQ(storedGames(), 0u);
    EXPECT_EQ(PlayerItems::getHighestHoleCompleted(), 60);
}

TEST_F(OfflinePlay, GamesOutlastAFailedUploadAndAreCreditedOnceWhenTheServerIsBack) {
    start(7);
    PlayerItems::clearDeltaTokens();
    platform::Http::setOffline(true);
    winUndelivered(8);
    winUndelivered(9);
    OfflineSync::syncOfflinePlay();
    advanceSeconds(30);
    EXPECT_EQ(storedGames(), 2u);

    platform::Http::setOffline(false);
    for (int resume = 0; resume < 2; ++resume) {
        platform::setActive(false);
        skipSeconds(301);
        platform::setActive(true);
        advanceSeconds(2);
        EXPECT_EQ(storedGames(), 0u);
        EXPECT_EQ(PlayerItems::getHighestHoleCompleted(), 9);
        EXPECT_EQ(std::exchange(PlayerItems::deltaTokens, 0) > 0, resume == 0);
    }
}

TEST_F(OfflinePlay, TheTokensOfEveryBatchAddUp) {
    start(7);
    PlayerItems::clearDeltaTokens();
    platform::Http::setOffline(true);
    // Two batches: fifty games, then five, with the three stars a hole that take them past the gates. Each hole's
    // first three stars pay fifty tokens.
    for (int hole = 8; hole <= 62; ++hole) winUndelivered(hole, 3);
    platform::Http::setOffline(false);
    platform::setActive(false);
    skipSeconds(301);
    platform::setActive(true);
    advanceSeconds(3);
    EXPECT_EQ(storedGames(), 0u);
    EXPECT_EQ(PlayerItems::deltaTokens, 55 * 50);
}

// The sync's reply brings the server's balance, which holds the grant that a dialog announces later: the grant
// counts once, whether another balance comes before the dialog or not.
TEST_F(OfflinePlay, TheSyncBringsTheServersBalanceAndItsGrantCountsOnce) {
    start(7);
    PlayerItems::clearDeltaTokens();
    for (const int hole : {8, 10}) {
        const bool balanceFirst = hole == 10;
        SCOPED_TRACE(balanceFirst ? "with a balance before the dialog" : "with the dialog first");
        platform::Http::setOffline(true);
        winUndelivered(hole);
        winUndelivered(hole + 1);
        platform::Http::setOffline(false);
        const int before = PlayerItems::getTokens();
        OfflineSync::syncOfflinePlay();
        advanceSeconds(1);
        ASSERT_EQ(PlayerItems::deltaTokens, 20);
        EXPECT_EQ(PlayerItems::getTokens(), before + 20);

        if (balanceFirst) {
            PlayerItems::refresh();
            advanceSeconds(1);
        }
        PlayerItems::clearDeltaTokens();
        EXPECT_EQ(PlayerItems::deltaTokens, 0);
        EXPECT_EQ(PlayerItems::getTokens(), before + 20);
        PlayerItems::refresh();
        advanceSeconds(1);
        EXPECT_EQ(PlayerItems::getTokens(), before + 20) << "the server's balance differs";
    }
}

TEST_F(OfflinePlay, ADamagedGameIsDroppedAloneAndOneInFlightIsLeftAlone) {
    start(7);
    const auto inFlight = win(10);
    LocalStorage::Data().edit("Games").push("damaged");
    winUndelivered(8);
    OfflineSync::syncOfflinePlay();
    // The list shifts while the upload is under way.
    OfflineGames::onGameEndAnswered(inFlight, true);
    winUndelivered(9);
    advanceSeconds(1);

    EXPECT_EQ(storedGames(), 0u);
    EXPECT_EQ(PlayerItems::getHoleStars(8), 1);
    EXPECT_EQ(PlayerItems::getHoleStars(9), 1);
    EXPECT_EQ(PlayerItems::getHoleStars(10), 0) << "the upload took a game that was in flight";
}

// Games are matched by their stored bytes; one that another encoder wrote, with its fields in another order, is
// still known for what it is once the server has it.
TEST_F(OfflinePlay, AGameStoredInAnotherFieldOrderIsStillSettled) {
    start(7);
    platform::Http::setOffline(true);
    winUndelivered(8);
    const OfflineGames::GameSession game = [] {
        OfflineGames::GameSession read;
        EXPECT_TRUE(StoredRecords::read(LocalStorage::Data()["Games"].items().back(), read));
        return read;
    }();
    std::string reordered;
    for (const int field : {3, 2, 1}) {
        OfflineGames::GameSession part = game;
        if (field != 1) part.clear_timestamp();
        if (field != 2) part.clear_start();
        if (field != 3) part.clear_end();
        reordered += part.SerializePartialAsString();
    }
    Value::Array& games = LocalStorage::Data().edit("Games").editItems();
    ASSERT_NE(toBytes(reordered), games.back().record()->bytes);
    games.back() = Value::Record{games.back().record()->typeName, toBytes(reordered)};

    platform::Http::setOffline(false);
    OfflineSync::syncOfflinePlay();
    advanceSeconds(1);
    EXPECT_EQ(storedGames(), 0u);
    EXPECT_EQ(PlayerItems::getHoleStars(8), 1);
}

// Nothing else asks the server for anything: the game finds the network back by itself, and sends what it holds.
TEST_F(OfflinePlay, HeldGamesGoUpOnceTheNetworkIsBackWithoutAnotherRequest) {
    start(7);
    PlayerItems::clearDeltaTokens();
    platform::Http::setOffline(true);
    winUndelivered(8);
    OfflineSync::syncOfflinePlay();
    advanceSeconds(60);
    EXPECT_EQ(storedGames(), 1u);
    EXPECT_FALSE(TolvanePelmo::netAvailable());

    platform::Http::setOffline(false);
    advanceSeconds(30);
    EXPECT_EQ(storedGames(), 0u) << "the held game waited for a request of another kind";
    EXPECT_GT(PlayerItems::deltaTokens, 0);
}

// What a hole sends after held games follows them, once they are in; while they cannot go, it waits with them.
TEST_F(OfflinePlay, WhatFollowsTheHeldGamesWaitsForThem) {
    start(7);
    for (const bool serverAnswers : {true, false}) {
        SCOPED_TRACE(serverAnswers ? "the upload goes" : "the upload fails");
        winUndelivered(serverAnswers ? 8 : 9);
        platform::Http::setOffline(!serverAnswers);
        std::vector<std::pair<bool, size_t>> told;
        OfflineSync::afterHeldGames([&told](bool nothingHeld) { told.emplace_back(nothingHeld, storedGames()); });
        EXPECT_TRUE(told.empty()) << "it did not wait for the upload";
        advanceSeconds(15);
        const size_t held = serverAnswers ? 0 : 1;
        EXPECT_EQ(told, (std::vector<std::pair<bool, size_t>>{{serverAnswers, held}}));
    }
    platform::Http::setOffline(false);
    advanceSeconds(30);
    EXPECT_EQ(storedGames(), 0u);
    EXPECT_EQ(PlayerItems::getHoleStars(9), 1);
}

// A hole's end that the network lost is tried again a moment later. The next hole's start, sent meanwhile as the
// board sends it, goes up behind that end and not before it, where the server would refuse the hole that the end
// opens, or, when the end gives back the last life, any hole: a refusal that later costs that hole its result.
TEST_F(OfflinePlay, TheNextHolesStartWaitsBehindAnEndThatIsTriedAgain) {
    start(7);
    advanceSeconds(5);
    const auto startOf = [](int holeID) {
        msg::GameStart start;
        start.set_hole_id(holeID);
        start.set_version(msg::CLIENT_BUILD);
        return start;
    };
    const auto endOf = [](int holeID, bool won) {
        msg::GameEnd end;
        end.set_hole_id(holeID);
        end.set_score(won ? GameSettings::findHole(holeID)->starCriteria.at(0) : 0);
        end.set_stars(won ? 1 : 0);
        end.set_met_objective(won);
        msg::setChecksum(end, end.score());
        return end;
    };
    std::vector<std::string> answers;
    const auto note = [&answers](int holeID) {
        return ReplyContinuation<msg::GameStart>(
            [&answers, holeID](const ServerError* error, const msg::GameStartReply*, const msg::GameStart&) {
                answers.push_back(fmt::format("start {}: {}", holeID, error ? error->errorID : 0));
            });
    };

    struct Case {
        const char* what;
        int losses, played, next;
    };
    for (const Case& c :
         {Case{"the next hole, which the end opens", 0, 8, 9}, Case{"an earlier hole, after the last life", 4, 8, 7}}) {
        SCOPED_TRACE(c.what);
        answers.clear();
        for (int lost = 0; lost < c.losses; ++lost) {
            ServerGate::sendMessage(startOf(1));
            ServerGate::sendMessage(endOf(1, false));
        }
        TolvanePelmo::CurrentGame = std::make_shared<OfflineGames::GameSession>();
        *TolvanePelmo::CurrentGame->mutable_start() = startOf(c.played);
        ServerGate::sendMessage(startOf(c.played), note(c.played));
        advanceSeconds(15);

        const FinishedHole won{.hole = MapCourses::getHoleByID(c.played),
                               .metChallenge = true,
                               .playedAllStrokes = true,
                               .stars = 1,
                               .score = GameSettings::findHole(c.played)->starCriteria.at(0)};
        platform::Http::setOffline(true);
        std::optional<bool> ended;
        const auto retries = [this] {
            return std::ranges::count_if(log.lines(), [](const std::string& line) {
                return line.find("Will Retry [GameEnd") != std::string::npos;
            });
        };
        const auto retriedBefore = retries();
        EndGameManager::sendEndGameMessage(won, [&ended](const ServerError* error) { ended = !error; });
        ASSERT_TRUE(runUntil([&] { return retries() > retriedBefore; }));
        platform::Http::setOffline(false);
        AppFlows::port().afterHeldResults([&](bool nothingHeld) {
            EXPECT_TRUE(nothingHeld);
            ServerGate::sendMessage(startOf(c.next), note(c.next));
        });
        advanceSeconds(15);
        EXPECT_EQ(ended, true);
        EXPECT_THAT(answers,
                    testing::ElementsAre(fmt::format("start {}: 0", c.played), fmt::format("start {}: 0", c.next)));
        EXPECT_EQ(storedGames(), 0u);
        // Its win counts, and gives its life back for the next case.
        std::optional<int> nextEnded;
        ServerGate::sendMessage(endOf(c.next, true),
                                ReplyContinuation<msg::GameEnd>([&nextEnded](const ServerError* error) {
                                    nextEnded = error ? error->errorID : 0;
                                }));
        advanceSeconds(15);
        EXPECT_EQ(nextEnded, 0);
    }
}
