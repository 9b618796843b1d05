// Lives, tokens and items through games that are reported once, twice, late or not at all.
#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>

#include "messages/ScoreChecksum.h"
#include "messages/proto/achievements.pb.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Results.h"

using namespace testing;

namespace {

constexpr int SHUFFLE = 1005;
// The hole that unlocks it, where it is first sold.
constexpr int SHUFFLE_UNLOCKS = 6;

template <class Report>
void buy(Report& report, const std::string& sku, int64_t date) {
    msg::TokenProductPurchase& purchase = *report.add_purchases();
    purchase.set_sku(sku);
    purchase.set_date(std::to_string(date));
}

void addGame(msg::SyncOfflinePlay& sync, const msg::GameStart& start, const msg::GameEnd& end, int64_t time) {
    auto& session = *sync.add_offline_games();
    *session.mutable_start() = start;
    *session.mutable_end() = end;
    session.set_timestamp(static_cast<double>(time));
}

// The packaged data as it is, but for the server's settings.
std::filesystem::path packagedWithSettings(const ScratchFolder& scratch, const std::string& settings) {
    return scratch.packagedWithSettings(settings);
}

int countStatement(unsigned, void* count, void*, void*) {
    ++*static_cast<int*>(count);
    return 0;
}

} // namespace

using ServerGames = ServerFixture;

// The lives that come by themselves, and the time that each takes, are those that the settings give the game, in any
// spelling that it takes, and the game's own where one is set aside (five lives half an hour apart had been kept
// whatever the game was given).
TEST_F(ServerGames, LivesComeAsTheSettingsGiveThemToTheGame) {
    struct Case {
        const char* settings;
        int lives;
        int64_t period;
    };
    int players = 0;
    for (const auto& [settings, lives, period] :
         {Case{R"({"MaxLivesGenerated": 3, "TimeToRegenerateLife": 600000})", 3, 10 * MINUTE},
          Case{R"({" MaxLives\\Generated ": "2", "TimeToRegenerateLife": 4294967308})", 2, 30 * MINUTE},
          Case{R"({"MaxLivesGenerated": 99, "TimeToRegenerateLife": 60000.5})", 99, MINUTE}}) {
        SCOPED_TRACE(settings);
        const ScratchFolder scratch;
        options.packagedFolder = packagedWithSettings(scratch, settings);
        restart();
        signIn(credentials(fmt::format("player{}", ++players)));
        EXPECT_EQ(info().lives(), lives) << "a new player's";
        play(1, 0);
        EXPECT_EQ(info().lives(), lives - 1);
        EXPECT_EQ(info().timedelta_to_next_life(), period);
        now += period - 1;
        EXPECT_EQ(info().lives(), lives - 1);
        now += 2;
        EXPECT_EQ(info().lives(), lives) << "full again";
        EXPECT_EQ(info().timedelta_to_next_life(), 0);
    }
}

TEST_F(ServerGames, ALostHoleCostsALifeThatRegenerates) {
    for (int lost = 0; lost < 3; ++lost) play(1, 0);
    EXPECT_EQ(play(1, 1).player_info().lives(), 2);
    now += 30 * MINUTE;
    EXPECT_EQ(info().lives(), 2);
    now += 40 * MINUTE;
    EXPECT_EQ(info().lives(), 4);
    EXPECT_EQ(info().timedelta_to_next_life(), 20 * MINUTE);
    now += DAY;
    EXPECT_EQ(info().lives(), 5);
    EXPECT_EQ(info().timedelta_to_next_life(), 0);

    // A clock set back three days waits one period for the next life, not three days.
    play(1, 0);
    now -= 3 * DAY;
    EXPECT_EQ(info().lives(), 4);
    EXPECT_EQ(info().timedelta_to_next_life(), 30 * MINUTE);
    now += 30 * MINUTE + 1;
    EXPECT_EQ(info().lives(), 5);
}

TEST_F(ServerGames, AWonLifeIsWithheldOnlyWhenItRegeneratedMeanwhile) {
    send(gameStart(1));
    now += 31 * MINUTE;
    EXPECT_EQ(ask<msg::GameEndReply>(gameEnd(1, 1)).player_info().lives(), 5);
    give(server::ITEM_LIFE, 2);
    EXPECT_EQ(play(2, 1).player_info().lives(), 7);
}

TEST_F(ServerGames, WithoutLivesTheGameIsRefusedButItsPurchasesStand) {
    reach(SHUFFLE_UNLOCKS);
    give(server::ITEM_TOKENS, 200);
    for (int lost = 0; lost < 5; ++lost) play(SHUFFLE_UNLOCKS, 0);
    msg::GameStart start = gameStart(SHUFFLE_UNLOCKS);
    start.set_lives_escrow(5);
    buy(start, "shuffle", now);
    EXPECT_EQ(errorOf(start), msg::ErrorReply::NO_LIVES);
    EXPECT_EQ(errorOf(gameEnd(SHUFFLE_UNLOCKS, 3)), msg::ErrorReply::NO_LIVES);
    EXPECT_EQ(info().current_hole(), SHUFFLE_UNLOCKS);
    EXPECT_EQ(itemCount(SHUFFLE), 1);

    buy(start, "lives-fill", now + 1);
    EXPECT_EQ(errorOf(start), NO_ERROR_REPLY);
    EXPECT_EQ(info().lives(), 4);
    EXPECT_EQ(info().coins(), 0);
}

TEST_F(ServerGames, OnlyNewStarsPayAndEarlyOnesWaitForTheTutorial) {
    EXPECT_THAT(play(1, 2).tokens_granted(), IsEmpty());
    EXPECT_EQ(info().coins(), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto tutorial = ask<msg::GetCurrencyTutorialReply>(msg::GetCurrencyTutorial());
        EXPECT_TRUE(tutorial.show_tutorial());
        EXPECT_EQ(tutorial.tokens_granted(), 525);
        EXPECT_EQ(tutorial.player_info().coins(), 525);
    }
    EXPECT_THAT(play(1, 3).tokens_granted(), ElementsAre(0, 0, 25));
}

TEST_F(ServerGames, KeepsTheBestResultAsTheClientDoes) {
    const struct {
        int stars, score, bestStars, bestScore;
    } games[] = {{0, 500, 0, 500},     {1, 7300, 1, 7300},   {0, 9000, 1, 7300},
                 {3, 10500, 3, 10500}, {2, 10400, 3, 10500}, {1, 11000, 3, 11000}};
    for (const auto& game : games) {
        play(1, game.stars, game.score);
        const msg::HoleStats best = gameData().player_progress().holes_played(0);
        EXPECT_EQ(std::pair(best.stars(), best.score()), std::pair(game.bestStars, game.bestScore));
    }
}

TEST_F(ServerGames, RefusesForgedResults) {
    reach(7);
    send(gameStart(6));
    msg::GameEnd raised = gameEnd(6, 3);
    raised.set_score(99999);
    EXPECT_EQ(errorOf(raised), msg::ErrorReply::CHEAT);
    EXPECT_EQ(errorOf(gameEnd(6, 4)), msg::ErrorReply::CHEAT);
    EXPECT_EQ(errorOf(gameEnd(6, 3, std::numeric_limits<int>::max())), msg::ErrorReply::CHEAT) << "above the most";
    EXPECT_EQ(errorOf(gameEnd(7, 3)), msg::ErrorReply::INVALID_DATA);
    send(gameStart(8));
    EXPECT_EQ(errorOf(gameEnd(8, 3)), msg::ErrorReply::CHEAT) << "a hole not reached";
    EXPECT_EQ(gameData().player_progress().holes_played_size(), 6) << "only the holes reached before";
}

// However many of a game's reports arrived online, and how often, the sync completes it to the same wallet.
TEST_F(ServerGames, AGameCountsOnceWhicheverReportsArrived) {
    msg::GameStart start = gameStart(6);
    buy(start, "shuffle_b", now);
    start.add_items_used(SHUFFLE);
    for (const int stars : {0, 2}) {
        msg::GameEnd end = gameEnd(6, stars);
        end.add_items_purchased(SHUFFLE);
        msg::SyncOfflinePlay sync;
        addGame(sync, start, end, now);

        for (const std::string online : {"", "s", "ss", "se", "ssee", "e", "es"}) {
            SCOPED_TRACE(online + std::to_string(stars));
            signIn(credentials("player" + online + std::to_string(stars)));
            reach(6);
            give(server::ITEM_TOKENS, 300);
            for (const char report : online) report == 's' ? send(start) : send(end);

            const int earned = stars > 0 ? 25 : 0;
            const bool isSettled = online.find("se") != std::string::npos;
            EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(sync).new_tokens(), isSettled ? 0 : earned);
            const auto again = ask<msg::SyncOfflinePlayReply>(sync);
            EXPECT_EQ(again.new_tokens(), 0);
            EXPECT_EQ(again.player_info().coins(), 300 - 140 + earned);
            EXPECT_EQ(again.player_info().lives(), stars > 0 ? 5 : 4);
            EXPECT_EQ(itemCount(SHUFFLE), 1);
        }
    }
}

TEST_F(ServerGames, ARepeatedEndGetsItsFirstAnswer) {
    reach(6);
    play(6, 2);
    send(gameStart(7));
    const auto repeat = ask<msg::GameEndReply>(gameEnd(6, 2));
    EXPECT_THAT(repeat.tokens_granted(), ElementsAre(10, 15));
    EXPECT_EQ(repeat.player_info().coins(), 25);
    EXPECT_EQ(repeat.player_info().lives(), 4);
}

TEST_F(ServerGames, AHoleThatTheGameWasClosedOnIsLost) {
    send(gameStart(1));
    signIn(credentials("ann"));
    send(gameStart(1));
    EXPECT_EQ(info().lives(), 4);

    header.messageNumber = 0;
    signIn(credentials("ann"));
    send(gameStart(1));
    EXPECT_EQ(info().lives(), 3);
}

// A player keeps no more starts that never ended than a client may still end or sync: the one in play, and as many
// as a device stores offline. Of the games refused for want of a life, which were never played, the last two.
TEST_F(ServerGames, StartsThatNeverEndAreKeptNoMoreThanADeviceStores) {
    reach(2);
    const auto count = [&](const char* query) {
        int64_t found = 0;
        service->transact([&](server::Call& call) { found = call.db.number(query, playerId()).value_or(0); });
        return found;
    };
    const char* unended = "SELECT count(*) FROM games WHERE player = ? AND end_digest IS NULL";
    const char* refused = "SELECT count(*) FROM games WHERE player = ? AND refused";
    give(server::ITEM_LIFE, 300 - 5);
    for (int start = 0; start < 300; ++start) ask<msg::GameStartReply>(gameStart(1 + start % 2));
    EXPECT_EQ(count(unended), 256 + 1);

    for (int game = 0; game < 300; ++game) {
        EXPECT_EQ(errorOf(gameStart(1)), msg::ErrorReply::NO_LIVES);
        EXPECT_EQ(errorOf(gameEnd(1, 3, ENOUGH_FOR_THREE_STARS + game)), msg::ErrorReply::NO_LIVES);
    }
    EXPECT_EQ(count(refused), 2);
    EXPECT_EQ(count(unended), 256) << "and the refused game, begun last, has ended";
}

TEST_F(ServerGames, CreditsEveryOfflineGameAtItsOwnTime) {
    reach(6);
    msg::SyncOfflinePlay sync;
    for (int lost = 0; lost < 6; ++lost) addGame(sync, gameStart(6), gameEnd(6, 0), now - 70 * MINUTE + lost);
    addGame(sync, gameStart(6), gameEnd(6, 1), now - 69 * MINUTE);
    addGame(sync, gameStart(9), gameEnd(9, 7), now);
    msg::GameStart bare;
    bare.set_hole_id(7);
    addGame(sync, bare, gameEnd(7, 1), now);

    const auto reply = ask<msg::SyncOfflinePlayReply>(sync);
    EXPECT_EQ(reply.new_tokens(), 10) << "the rebuilt game of hole 7 brings back its star, not what it earned";
    EXPECT_EQ(reply.player_progress().holes_played_size(), 5 + 2);
    EXPECT_EQ(reply.player_info().lives(), 2);
}

TEST_F(ServerGames, OfflineGamesCountOnlyAsFarAsTheMapAndTheTimeBetweenThemAllow) {
    for (const int64_t apart : {int64_t{0}, int64_t{1000}}) {
        signIn(credentials("quick" + std::to_string(apart)));
        reach(6);
        msg::SyncOfflinePlay madeUp;
        for (int hole = 6; hole < 56; ++hole) addGame(madeUp, gameStart(hole), gameEnd(hole, 3), now + hole * apart);
        EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(madeUp).new_tokens(), 10 + 15 + 25) << apart;
        EXPECT_EQ(info().current_hole(), 7) << apart;
    }

    signIn(credentials("newcomer"));
    msg::SyncOfflinePlay far;
    for (int hole = 70; hole < 120; ++hole) addGame(far, gameStart(hole), gameEnd(hole, 1), now - hole * MINUTE);
    ask<msg::SyncOfflinePlayReply>(far);
    send(gameStart(70));
    EXPECT_EQ(errorOf(gameEnd(70, 1)), msg::ErrorReply::CHEAT);
    EXPECT_EQ(info().current_hole(), 1);

    // Minutes apart, and after them the holes that the device rebuilt from its results, which lead to them.
    msg::SyncOfflinePlay honest;
    addGame(honest, gameStart(3), gameEnd(3, 2), now - 5 * MINUTE);
    addGame(honest, gameStart(4), gameEnd(4, 1), now - MINUTE);
    for (const int hole : {1, 2}) {
        msg::GameStart rebuilt;
        rebuilt.set_hole_id(hole);
        addGame(honest, rebuilt, gameEnd(hole, 3), now);
    }
    EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(honest).player_progress().holes_played_size(), 4);
    EXPECT_EQ(info().current_hole(), 5);

    // The server's clock has since been set back: the device's times lie ahead of it, a minute apart.
    msg::SyncOfflinePlay ahead;
    for (const int hole : {5, 6, 7}) addGame(ahead, gameStart(hole), gameEnd(hole, 1), now + hole * MINUTE);
    ask<msg::SyncOfflinePlayReply>(ahead);
    EXPECT_EQ(info().current_hole(), 8);

    // The device's clock has been set back since a game played online: its time is not the server's, and its next
    // win, played offline, ends a moment after that game by its own reckoning.
    now += MINUTE;
    play(8, 1);
    msg::SyncOfflinePlay setBack;
    addGame(setBack, gameStart(9), gameEnd(9, 1), now + 2000);
    ask<msg::SyncOfflinePlayReply>(setBack);
    EXPECT_EQ(info().current_hole(), 10);
}

// A hole that the device played before it had an account took its life at its first move, and the refill runs from
// then on the server as on the device. A start that the device does not give, or that lies outside the time between
// the player's previous game and this one's end, counts from the nearest moment within it. A game that a damage left
// beyond what it means, as one ended at a fraction of a millisecond, is no previous game: it is set aside.
TEST_F(ServerGames, AnOfflineHolesLifeIsTakenWhenItsFirstMoveWasPlayed) {
    struct Case {
        const char* what;
        std::optional<int64_t> startedAgo;
        int64_t nextLifeIn;
        const char* damaged = nullptr; // Beside the previous game: its hole, refused, lives left and end.
    };
    const Case cases[] = {
        {"as an older device reports it", std::nullopt, 29 * MINUTE},
        {"started three minutes ago", 3 * MINUTE, 27 * MINUTE},
        {"started after its end", -MINUTE, 29 * MINUTE},
        {"started before the previous game ended", 60 * MINUTE, 20 * MINUTE},
        {"started at no time", std::numeric_limits<int64_t>::min(), 29 * MINUTE},
        {"started before a damaged game's end", 3 * MINUTE, 27 * MINUTE, "1, 0, NULL, ?2 + 0.5"},
        {"started before the end of a game of damaged lives", 3 * MINUTE, 27 * MINUTE, "1, 0, 1000, ?2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signIn(credentials("player" + std::to_string(&c - cases)));
        play(1, 1);
        now += 10 * MINUTE;
        if (c.damaged) {
            service->transact([&](server::Call& call) {
                const std::string insert = fmt::format(
                    "INSERT INTO games (player, start_digest, hole, refused, lives_left, ended) VALUES (?1, '', {})",
                    c.damaged);
                call.db.run(insert.c_str(), playerId(), now - 2 * MINUTE);
            });
        }
        msg::SyncOfflinePlay sync;
        addGame(sync, gameStart(2), gameEnd(2, 0), now - MINUTE);
        if (c.startedAgo == std::numeric_limits<int64_t>::min()) {
            sync.mutable_offline_games(0)->set_started(std::numeric_limits<double>::quiet_NaN());
        } else if (c.startedAgo) {
            sync.mutable_offline_games(0)->set_started(static_cast<double>(now - *c.startedAgo));
        }
        const auto reply = ask<msg::SyncOfflinePlayReply>(sync);
        EXPECT_EQ(reply.player_info().lives(), 4);
        EXPECT_EQ(reply.player_info().timedelta_to_next_life(), c.nextLifeIn);
    }
}

TEST_F(ServerGames, SpendingInGameDataCountsOnceThoughItsReplyIsLost) {
    // Where both the shuffle and the mega are of use.
    reach(18);
    give(server::ITEM_TOKENS, 500);
    msg::GetGameData request;
    buy(request, "shuffle_c", now);
    buy(request, "mega", now + 1);
    buy(request, "no-such-thing", now + 2);
    request.add_items_used(SHUFFLE);
    send(request);
    send(request);
    EXPECT_EQ(info().coins(), 100);
    EXPECT_EQ(info().inventory_size(), 1);
    EXPECT_EQ(itemCount(SHUFFLE), 8);

    msg::GameStart start = gameStart(1);
    *start.mutable_purchases() = request.purchases();
    start.add_items_used(SHUFFLE);
    start.add_items_used(SHUFFLE);
    send(start);
    EXPECT_EQ(info().coins(), 100);
    EXPECT_EQ(itemCount(SHUFFLE), 7);
}

// The uses that the last report listed are kept between reports: a damage to them that the database does not see must
// not hold up each of the player's reports for ever. They count as none, and the uses reported now count.
TEST_F(ServerGames, UnreadableUsesOfTheLastReportCountAsNone) {
    give(SHUFFLE, 3);
    service->transact(
        [&](server::Call& call) { call.player(playerId()).setText("spending.unconfirmed", "\xff\xff\xff\x07"); });
    msg::GetGameData request;
    request.add_items_used(SHUFFLE);
    ask<msg::GetGameDataReply>(request);
    EXPECT_EQ(itemCount(SHUFFLE), 2);
    msg::GameStart start = gameStart(1);
    start.add_items_used(SHUFFLE);
    ask<msg::GameStartReply>(start);
    EXPECT_EQ(itemCount(SHUFFLE), 2) << "the same use, listed again";
}

TEST_F(ServerGames, DeliversUnlocksTicketsAndBundles) {
    options.extraFeature = [](server::Registry& registry) {
        registry.ticketRules = [](server::Call&) { return server::TicketRules{5, MINUTE, 30}; };
        registry.catalog.products.Clear();
        for (const char* sku : {"lives-unlock", "course-unlock-3", "tickets-refill", "pack"}) {
            msg::OtherStoreProduct& product = *registry.catalog.products.add_other_products();
            product.set_sku(sku);
            product.set_token_price(1);
            product.set_quantity(2);
            product.add_item_ids(SHUFFLE);
            product.add_item_ids(server::ITEM_TOKENS);
            product.add_quantities(3);
        }
    };
    restart();
    signIn(credentials("ann"));
    // At the gate of the third course, which the game sells there.
    reach(37, 1);
    give(server::ITEM_TOKENS, 33);
    msg::GetGameData request;
    for (const char* sku : {"lives-unlock", "course-unlock-3", "tickets-refill", "pack"}) buy(request, sku, now);
    const msg::PlayerInfo player = ask<msg::GetGameDataReply>(request).player_info();
    EXPECT_EQ(player.unlock_bits(), 3 << 16 | 1);
    EXPECT_EQ(player.current_hole(), 37);
    EXPECT_EQ(player.tickets(), 5);
    EXPECT_EQ(player.coins(), 2);
    EXPECT_EQ(itemCount(SHUFFLE), 6);

    // Bought again, the unlocks are the player's and the tickets full: of them all, only the pack gives anything.
    msg::GetGameData again;
    for (const char* sku : {"lives-unlock", "course-unlock-3", "tickets-refill", "pack"}) buy(again, sku, now + 1);
    EXPECT_EQ(ask<msg::GetGameDataReply>(again).player_info().coins(), 2 - 1 + 2);
    EXPECT_EQ(itemCount(SHUFFLE), 12);

    service->transact([&](server::Call& call) { EXPECT_TRUE(call.player(playerId()).takeTickets(4)); });
    now += 150'000;
    EXPECT_EQ(info().tickets(), 3);
    EXPECT_EQ(info().next_ticket(), now + 30'000);
}

// As a life, a ticket comes once its time has passed: not at the very moment, and at the millisecond after.
TEST_F(ServerGames, ATicketComesOnceItsTimeHasPassed) {
    options.extraFeature = [](server::Registry& registry) {
        registry.ticketRules = [](server::Call&) { return server::TicketRules{5, MINUTE, 30}; };
    };
    restart();
    signIn(credentials("ann"));
    service->transact([&](server::Call& call) { call.player(playerId()).setTickets(3); });
    const auto due = static_cast<int64_t>(info().next_ticket());
    EXPECT_EQ(due, now + MINUTE);
    now = due;
    EXPECT_EQ(info().tickets(), 3);
    now = due + 1;
    EXPECT_EQ(info().tickets(), 4);
}

// The stars that a course's gate lacked are part of what was sold, and stay when the game next asks for its data.
TEST_F(ServerGames, ACourseUnlockKeepsTheStarsThatItMadeUp) {
    reach(19, 1);
    play(1, 3);
    give(server::ITEM_STAR, 4);
    give(server::ITEM_TOKENS, 2000);
    msg::GetGameData request;
    buy(request, "course-unlock-2", now);
    // The gate of the second course stands at 40 stars.
    EXPECT_EQ(ask<msg::GetGameDataReply>(request).player_info().bonus_stars(), 4 + (40 - 24));
    EXPECT_EQ(info().bonus_stars(), 20);

    // A gate that is open already, or met by the stars, is not sold and makes up none.
    reach(37, 1);
    for (const char* sku : {"course-unlock-2", "course-unlock-3"}) {
        give(server::ITEM_STAR, 50);
        const msg::PlayerInfo before = info();
        msg::GetGameData again;
        buy(again, sku, ++now);
        const msg::PlayerInfo after = ask<msg::GetGameDataReply>(again).player_info();
        EXPECT_EQ(after.bonus_stars(), before.bonus_stars()) << sku;
        EXPECT_EQ(after.coins(), before.coins()) << sku;
    }
    EXPECT_EQ(info().unlock_bits() >> 16, 2);
}

// A win of the daily hole is a win, with or without a star: of made-up ones a second apart, one in ten counts, and ten
// seconds apart they come no faster than the server's clock allows, as the wins of the map's holes do.
TEST_F(ServerGames, DailyWinsComeNoFasterThanTheMapsWins) {
    const ScratchFolder scratch;
    options.packagedFolder = packagedWithSettings(scratch, R"({"MaxOfflineGamesStored": 20})");
    constexpr int PLAY_DAILY = 27;
    const auto played = [this] {
        const auto reply = ask<msg::GetAchievementsReply>(msg::GetAchievements());
        for (const msg::Achievement& each : reply.achievements()) {
            if (each.id() == PLAY_DAILY) return each.progress();
        }
        return -1;
    };
    const struct {
        int64_t apart;
        int error;
        int counted;
    } rows[] = {{1000, NO_ERROR_REPLY, 5}, {10'000, msg::ErrorReply::TOO_SOON, 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.apart);
        restart();
        signIn(credentials("ann"));
        msg::SyncOfflinePlay sync;
        for (int game = 0; game < 50; ++game) {
            msg::GameEnd end = gameEnd(server::DAILY_HOLE, 0, 1000 + game);
            end.set_met_objective(true);
            addGame(sync, gameStart(server::DAILY_HOLE), end, now - (50 - game) * row.apart);
        }
        EXPECT_EQ(errorOf(sync), row.error);
        EXPECT_EQ(played(), row.counted);
    }
}

TEST_F(ServerGames, HighScoresListTheNamedPlayersOfThisRound) {
    options.extraFeature = [](server::Registry& registry) {
        registry.rounds[server::HoleKind::Tournament] = [](server::Call&, int, int64_t time) { return time / DAY; };
    };
    restart();
    constexpr int HOLE = 1000011;
    const auto record = [this](const std::string& id, int score) {
        signIn(credentials(id, id == "guest"));
        service->transact([&](server::Call& call) { server::recordResult(call, playerId(), HOLE, {score, 1}, now); });
    };
    record("early", 999);
    now += DAY;
    record("guest", 950);
    record("bob", 900);
    record("ann", 700);

    msg::GetHighScores request;
    request.set_hole_id(HOLE);
    const auto reply = ask<msg::GetHighScoresReply>(request);
    ASSERT_THAT(reply.scores(), ElementsAre(900, 700));
    EXPECT_EQ(reply.users(0).user_id(), "bob");
    EXPECT_EQ(reply.player_rank(), 2);
}

// Games that a device rebuilt from its results, sent hole after hole in reverse, cost no more statements for fifty than
// five times ten; more than fifty, which the game never sends at once, are refused.
TEST_F(ServerGames, ASyncIsRefusedPastFiftyGamesAndCreditsThemInOnePass) {
    int statements = 0;
    const auto syncBackwards = [&](const std::string& user, int games) {
        signIn(credentials(user));
        msg::SyncOfflinePlay sync;
        for (int hole = games; hole >= 1; --hole) {
            msg::GameStart rebuilt;
            rebuilt.set_hole_id(hole);
            addGame(sync, rebuilt, gameEnd(hole, 3), now);
        }
        service->transact([&](server::Call& call) {
            sqlite3_trace_v2(call.db.connection().getHandle(), SQLITE_TRACE_STMT, countStatement, &statements);
        });
        statements = 0;
        const int error = errorOf(sync);
        service->transact(
            [&](server::Call& call) { sqlite3_trace_v2(call.db.connection().getHandle(), 0, nullptr, nullptr); });
        return std::pair(error, statements);
    };
    const auto [errorOfTen, statementsForTen] = syncBackwards("ten", 10);
    const auto [errorOfFifty, statementsForFifty] = syncBackwards("fifty", 50);
    EXPECT_EQ(errorOfTen, NO_ERROR_REPLY);
    EXPECT_EQ(errorOfFifty, NO_ERROR_REPLY);
    EXPECT_EQ(info().current_hole(), 51);
    EXPECT_LT(statementsForFifty, 6 * statementsForTen) << statementsForTen << " for ten";

    EXPECT_EQ(syncBackwards("more", 51).first, msg::ErrorReply::INVALID_DATA);
    EXPECT_EQ(info().current_hole(), 1);
}

// A device rebuilds games from its stored results to refill a server that lost them. On a server that lost nothing
// of the player's, such games bring back stars and the holes that they open, but pay nothing: whatever they earned
// was paid when they were played, or they never were.
TEST_F(ServerGames, GamesRebuiltOnAServerThatLostNothingPayNothing) {
    play(1, 0);
    const int coins = info().coins();
    const auto rebuiltSync = [this](int first, int last) {
        msg::SyncOfflinePlay sync;
        for (int hole = first; hole <= last; ++hole) {
            msg::GameStart rebuilt;
            rebuilt.set_hole_id(hole);
            addGame(sync, rebuilt, gameEnd(hole, 3), now);
        }
        return ask<msg::SyncOfflinePlayReply>(sync);
    };
    const msg::SyncOfflinePlayReply reply = rebuiltSync(1, 40);
    EXPECT_EQ(reply.new_tokens(), 0);
    EXPECT_EQ(info().coins(), coins);
    EXPECT_EQ(info().current_hole(), 41) << "the stars and holes come back";

    // A hole played since pays as ever.
    play(41, 3);
    EXPECT_EQ(info().coins(), coins + 10 + 15 + 25);
}

TEST_F(ServerGames, RefusesWhatNoGameOfTheHoleCouldReport) {
    reach(3);
    const int lives = info().lives();
    msg::GameStart hoarder = gameStart(1);
    for (int use = 0; use < 300'000; ++use) hoarder.add_items_used(SHUFFLE);
    msg::GameStart shopper = gameStart(1);
    for (int purchase = 0; purchase < 1000; ++purchase) buy(shopper, "shuffle", now + purchase);
    EXPECT_EQ(errorOf(hoarder), msg::ErrorReply::INVALID_DATA);
    EXPECT_EQ(errorOf(shopper), msg::ErrorReply::INVALID_DATA);
    EXPECT_EQ(errorOf(gameStart(4)), msg::ErrorReply::CHEAT) << "a hole not open yet";
    EXPECT_EQ(info().lives(), lives);

    send(gameStart(2));
    const struct {
        const char* what;
        std::function<void(msg::GameEnd&)> change;
    } forgeries[] = {
        {"three stars for a point", [](msg::GameEnd& end) { end.set_score(1); }},
        {"three stars below the third star's score", [](msg::GameEnd& end) { end.set_score(11'499); }},
        {"more cards than the hole deals", [](msg::GameEnd& end) { end.mutable_stats()->set_cards_cleared(100'000); }},
        {"a longer drive than the hole deals", [](msg::GameEnd& end) { end.set_drive(100'000); }},
        {"more uses than the hole deals cards",
         [](msg::GameEnd& end) {
             for (int use = 0; use < 10'000; ++use) end.add_items_purchased(SHUFFLE);
         }},
    };
    for (const auto& forgery : forgeries) {
        msg::GameEnd end = gameEnd(2, 3, 11'500);
        forgery.change(end);
        msg::setChecksum(end, end.score());
        EXPECT_EQ(errorOf(end), msg::ErrorReply::CHEAT) << forgery.what;
    }
    EXPECT_EQ(errorOf(gameEnd(2, 3, 11'500)), NO_ERROR_REPLY);
    EXPECT_EQ(errorOf(gameEnd(1, 0, 17'318'000)), msg::ErrorReply::CHEAT) << "points that no clock pays for";
}

TEST_F(ServerGames, AReportedDeedCountsOne) {
    msg::UpdateAchievement like;
    like.set_objective("like");
    like.set_progress_add(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(errorOf(like), msg::ErrorReply::CHEAT);
    like.set_progress_add(1);
    EXPECT_EQ(errorOf(like), NO_ERROR_REPLY);
}

// The gate's stars are those that the server's settings told the game, not those of the packaged holes.
TEST_F(ServerGames, ACourseUnlockMakesUpTheGateThatThePlayerWasShown) {
    const ScratchFolder scratch;
    options.packagedFolder = packagedWithSettings(scratch, R"({"Holes.37.unlockStars": 45})");
    restart();
    signIn(credentials("ann"));
    reach(37, 1);
    give(server::ITEM_STAR, 4); // With a star on each of the 36 holes before.
    give(server::ITEM_TOKENS, 2000);
    const int before = info().bonus_stars();
    msg::GetGameData request;
    buy(request, "course-unlock-3", now);
    EXPECT_EQ(ask<msg::GetGameDataReply>(request).player_info().bonus_stars(), before + 5);
}

// The game sells a course only at the gate that stands at the player's current hole, while its stars fall short: a
// course bought from anywhere else, or one that the stars have opened, is refused, and leaves the hole, the stars and
// the tokens as they were.
TEST_F(ServerGames, ACourseIsSoldOnlyAtTheGateThatThePlayerHasReached) {
    struct Case {
        const char* player;
        int reached, stars;
        const char* sku;
        bool sold;
    };
    for (const Case c : {Case{"new", 1, 3, "course-unlock-71", false},
                         {"before", 18, 3, "course-unlock-2", false},
                         {"beyond", 19, 1, "course-unlock-3", false},
                         {"short", 19, 1, "course-unlock-2", true},
                         {"enough", 19, 3, "course-unlock-2", false},
                         {"third", 37, 1, "course-unlock-3", true}}) {
        SCOPED_TRACE(c.player);
        signIn(credentials(c.player));
        reach(c.reached, c.stars);
        give(server::ITEM_TOKENS, 300);
        const msg::PlayerInfo before = info();
        msg::GetGameData request;
        buy(request, c.sku, ++now);
        const msg::PlayerInfo after = ask<msg::GetGameDataReply>(request).player_info();
        EXPECT_EQ(after.coins(), before.coins() - (c.sold ? 300 : 0));
        EXPECT_EQ(after.unlock_bits() >> 16, c.sold ? c.reached / 18 + 1 : 0);
        EXPECT_EQ(after.current_hole(), c.reached);
        if (!c.sold) {
            EXPECT_EQ(after.bonus_stars(), before.bonus_stars());
        }
    }
    // A course bought already is not sold again, nor the next from inside it.
    for (const char* sku : {"course-unlock-2", "course-unlock-3"}) {
        signIn(credentials("short"));
        const msg::PlayerInfo before = info();
        msg::GetGameData again;
        buy(again, sku, ++now);
        const msg::PlayerInfo after = ask<msg::GetGameDataReply>(again).player_info();
        EXPECT_EQ(after.coins(), before.coins()) << sku;
        EXPECT_EQ(after.unlock_bits() >> 16, 2) << sku;
    }
}

// A device that won the last hole of a course while away, and bought the next course at its gate, reports the purchase
// when it asks for its data, before the win arrives in the sync that follows: the course is the player's once the win
// has brought the player to that gate, and the holes beyond it that were played there count. One held so is bought
// only by the sync of that return, never by a win that comes to the gate long after.
TEST_F(ServerGames, ACourseBoughtAwayAtTheGateOfAWinNotYetSyncedIsSoldOnceTheWinArrives) {
    for (const bool synced : {true, false}) {
        SCOPED_TRACE(synced ? "synced" : "played online later");
        signIn(credentials(synced ? "away" : "later"));
        reach(18, 1);
        give(server::ITEM_TOKENS, 300);
        const int coins = info().coins();
        msg::GetGameData request;
        buy(request, "course-unlock-2", now - 2 * MINUTE);
        EXPECT_EQ(ask<msg::GetGameDataReply>(request).player_info().coins(), coins);
        int earned = 0;
        if (synced) {
            msg::SyncOfflinePlay sync;
            addGame(sync, gameStart(18), gameEnd(18, 3), now - 3 * MINUTE);
            addGame(sync, gameStart(19), gameEnd(19, 3), now - MINUTE);
            earned = ask<msg::SyncOfflinePlayReply>(sync).new_tokens();
        } else {
            now += DAY;
            const msg::GameEndReply won = play(18, 3);
            for (const int granted : won.tokens_granted()) earned += granted;
        }
        const msg::PlayerInfo after = info();
        EXPECT_EQ(after.coins(), coins + earned - (synced ? 300 : 0));
        EXPECT_EQ(after.unlock_bits() >> 16, synced ? 2 : 0);
        EXPECT_EQ(after.current_hole(), synced ? 20 : 19);
        now += DAY;
    }
}

// The gate before hole 37 asks for 40 stars here, and the player has 36: its hole is closed, online and offline, until
// the stars reach it or the course is bought, and the current hole stays at the gate meanwhile.
TEST_F(ServerGames, AStarGateClosesItsHoleUntilItsStarsOrItsCourseOpenIt) {
    const ScratchFolder scratch;
    options.packagedFolder = packagedWithSettings(scratch, R"({"Holes.37.unlockStars": 40})");
    restart();
    const auto offline = [this](int hole) {
        msg::SyncOfflinePlay sync;
        addGame(sync, gameStart(hole), gameEnd(hole, 3), now);
        return sync;
    };
    const auto wait = [this] { now += 10 * MINUTE; };
    for (const char* opener : {"stars", "course"}) {
        signIn(credentials(opener));
        reach(37, 1);
        give(server::ITEM_TOKENS, 300);
        const int coins = info().coins();
        EXPECT_EQ(errorOf(gameStart(37)), msg::ErrorReply::CHEAT) << opener;
        EXPECT_EQ(errorOf(gameEnd(37, 3)), msg::ErrorReply::CHEAT) << opener;
        wait();
        ask<msg::SyncOfflinePlayReply>(offline(37));
        EXPECT_EQ(info().current_hole(), 37) << opener;
        EXPECT_EQ(info().coins(), coins) << opener;
        EXPECT_EQ(errorOf(gameStart(38)), msg::ErrorReply::CHEAT) << opener;

        wait();
        if (std::string(opener) == "stars") {
            // Two holes won again with more stars, and the gate's hole after them, in one sync.
            msg::SyncOfflinePlay sync;
            addGame(sync, gameStart(37), gameEnd(37, 3), now - 2 * MINUTE);
            addGame(sync, gameStart(1), gameEnd(1, 3), now - MINUTE);
            addGame(sync, gameStart(2), gameEnd(2, 3), now);
            ask<msg::SyncOfflinePlayReply>(sync);
        } else {
            msg::GameStart start = gameStart(37);
            buy(start, "course-unlock-3", now);
            ask<msg::GameStartReply>(start);
            ask<msg::GameEndReply>(gameEnd(37, 3));
        }
        EXPECT_EQ(info().current_hole(), 38) << opener;
        wait();
        EXPECT_EQ(play(38, 1).player_info().current_hole(), 39) << opener;
    }
}

// Online, a win ends no sooner than a hole takes to play after the win before it, by the server's clock: of made-up
// ones a second apart for half a minute, one in ten counts, and the others leave no game behind. A repeated end is
// answered as the first, a lost hole is no win, and a server for scripted play takes every win.
TEST_F(ServerGames, OnlineWinsComeNoFasterThanAHoleIsPlayed) {
    const auto games = [this] {
        int64_t count = 0;
        service->transact([&](server::Call& call) {
            count = call.db.number("SELECT count(*) FROM games WHERE player = ?", playerId()).value_or(0);
        });
        return count;
    };
    for (const bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "instant" : "held");
        options.instantWins = instant;
        restart();
        signIn(credentials("ann"));
        reach(6);
        give(server::ITEM_LIFE, 100);
        const int64_t before = games();
        int taken = 0;
        for (int second = 0; second < 30; ++second, now += 1000) {
            ask<msg::GameStartReply>(gameStart(1));
            const msg::GameEnd end = gameEnd(1, 3, ENOUGH_FOR_THREE_STARS + second);
            const int error = errorOf(end);
            if (error != NO_ERROR_REPLY) {
                EXPECT_EQ(error, msg::ErrorReply::CHEAT);
                continue;
            }
            ++taken;
            EXPECT_EQ(errorOf(end), NO_ERROR_REPLY) << "a repeat";
            EXPECT_EQ(play(2, 0).player_info().current_hole(), 6) << "a lost hole";
        }
        EXPECT_EQ(taken, instant ? 30 : 3);
        EXPECT_EQ(games() - before, 2 * taken);
    }
}

// A win refused as too quick is refused alone: what its end bought and used stands, as the game has taken it from
// what it keeps to send, and once however often the end comes again, online or with the offline games after an
// answer that was lost; the win itself never counts.
TEST_F(ServerGames, ARefusedWinKeepsWhatItsEndBoughtAndUsedOnce) {
    options.instantWins = false;
    restart();
    signIn(credentials("ann"));
    reach(SHUFFLE_UNLOCKS + 1);
    give(server::ITEM_TOKENS, 500);
    give(SHUFFLE, 2);
    play(SHUFFLE_UNLOCKS, 1);
    const int coins = info().coins();
    const int lives = info().lives();

    msg::GameStart start = gameStart(SHUFFLE_UNLOCKS + 1);
    send(start);
    msg::GameEnd end = gameEnd(SHUFFLE_UNLOCKS + 1, 3, ENOUGH_FOR_THREE_STARS);
    buy(end, "shuffle", now);
    end.add_items_purchased(SHUFFLE);
    end.add_items_purchased(SHUFFLE);
    EXPECT_EQ(errorOf(end), msg::ErrorReply::CHEAT);
    const int price = coins - info().coins();
    EXPECT_GT(price, 0) << "the shuffle is paid";
    EXPECT_EQ(itemCount(SHUFFLE), 1) << "one bought, two used";
    EXPECT_EQ(info().lives(), lives - 1) << "the start's life stays taken";

    EXPECT_EQ(errorOf(end), msg::ErrorReply::CHEAT) << "a repeat is answered as the first";
    msg::SyncOfflinePlay sync;
    addGame(sync, start, end, now);
    now += 60'000;
    ask<msg::SyncOfflinePlayReply>(sync);
    EXPECT_EQ(info().coins(), coins - price);
    EXPECT_EQ(itemCount(SHUFFLE), 1);
    EXPECT_EQ(info().lives(), lives - 1);
    EXPECT_EQ(info().current_hole(), SHUFFLE_UNLOCKS + 1) << "the win never counts";
}

// Offline, a win that ends too soon after another is skipped, and its reports' purchases and uses stand all the same,
// once however often the batch comes again.
TEST_F(ServerGames, ASkippedOfflineWinKeepsWhatItsReportsBoughtAndUsedOnce) {
    reach(SHUFFLE_UNLOCKS + 1);
    give(server::ITEM_TOKENS, 500);
    give(SHUFFLE, 2);
    const int coins = info().coins();
    msg::SyncOfflinePlay sync;
    addGame(sync, gameStart(SHUFFLE_UNLOCKS), gameEnd(SHUFFLE_UNLOCKS, 3), now - MINUTE);
    msg::GameStart start = gameStart(SHUFFLE_UNLOCKS + 1);
    buy(start, "shuffle", now - MINUTE + 500);
    msg::GameEnd end = gameEnd(SHUFFLE_UNLOCKS + 1, 3, ENOUGH_FOR_THREE_STARS);
    end.add_items_purchased(SHUFFLE);
    end.add_items_purchased(SHUFFLE);
    addGame(sync, start, end, now - MINUTE + 1000);
    for (int sent = 0; sent < 2; ++sent) {
        SCOPED_TRACE(sent);
        ask<msg::SyncOfflinePlayReply>(sync);
        EXPECT_EQ(info().current_hole(), SHUFFLE_UNLOCKS + 1) << "the second win does not count";
        EXPECT_LT(info().coins(), coins) << "the shuffle is paid";
        EXPECT_EQ(itemCount(SHUFFLE), 1) << "one bought, two used";
    }
}

// Ten seconds apart by the device's word, fifty made-up wins still come no faster than the server's clock allows: as
// many at once as a device stores, here twenty, then one for every ten seconds. The batch is refused until all are
// in, and each pays once.
TEST_F(ServerGames, WinsComeNoFasterThanTheServersClock) {
    const ScratchFolder scratch;
    options.packagedFolder = packagedWithSettings(scratch, R"({"MaxOfflineGamesStored": 20})");
    restart();
    signIn(credentials("ann"));
    reach(6);
    msg::SyncOfflinePlay spaced;
    for (int hole = 6; hole < 56; ++hole) {
        addGame(spaced, gameStart(hole), gameEnd(hole, 3), now - (56 - hole) * 10'000);
    }
    EXPECT_EQ(errorOf(spaced), msg::ErrorReply::TOO_SOON);
    EXPECT_EQ(info().current_hole(), 26);
    constexpr int TOKENS_A_HOLE = 10 + 15 + 25;
    EXPECT_EQ(info().coins(), 20 * TOKENS_A_HOLE);

    now += 10 * 10'000;
    EXPECT_EQ(errorOf(spaced), msg::ErrorReply::TOO_SOON);
    EXPECT_EQ(info().current_hole(), 36);

    now += DAY;
    const auto last = ask<msg::SyncOfflinePlayReply>(spaced);
    EXPECT_EQ(info().current_hole(), 56);
    EXPECT_EQ(last.new_tokens(), 20 * TOKENS_A_HOLE) << "the last twenty of fifty";
    EXPECT_EQ(info().coins(), 50 * TOKENS_A_HOLE);
    EXPECT_EQ(ask<msg::SyncOfflinePlayReply>(spaced).new_tokens(), 0);

    // The refusal counts those held back, one or more: fewer as the clock goes on.
    now += DAY;
    msg::SyncOfflinePlay more;
    for (int game = 0; game < 25; ++game) {
        addGame(more, gameStart(10), gameEnd(10, 3, ENOUGH_FOR_THREE_STARS - game), now - (25 - game) * 10'000);
    }
    const auto refusal = [&] {
        const auto error = std::dynamic_pointer_cast<msg::ErrorReply>(send(more));
        return error ? error->message() : "none";
    };
    std::vector<std::string> refusals = {refusal()};
    while (refusals.size() < 10 && !refusals.back().starts_with("2 ")) {
        now += 10'000;
        refusals.push_back(refusal());
    }
    EXPECT_EQ(refusals.back(), "2 wins came faster than they can be played; they count later.");
    now += 10'000;
    EXPECT_EQ(refusal(), "1 win came faster than it can be played; it counts later.");
}
