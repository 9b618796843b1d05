// The statements that the server prepares, read as SQLite means to carry them out: none reads a whole table that grows
// with the players, so that a request costs as much on a server of thousands as on a new one.
#include "server/QueryPlans.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "server/Call.h"
#include "server/Player.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/Service.h"

namespace {

TEST(QueryPlans, NameEachStepThatReadsAGrowingTableWhole) {
    SQLite::Database connection(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    connection.exec(R"(
        CREATE TABLE things (id INTEGER PRIMARY KEY, player INTEGER, kind INTEGER);
        CREATE INDEX things_by_player ON things (player);
        CREATE TABLE error_reports (id INTEGER PRIMARY KEY, error TEXT))");
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"SELECT kind FROM things WHERE player = ? ORDER BY id", {}},
        {"SELECT kind FROM things WHERE kind = ?", {"SCAN things"}},
        {"UPDATE things SET kind = 1 WHERE kind = 2", {"SCAN things"}},
        {"SELECT id FROM things WHERE ? IN (player, kind)", {"SCAN things"}},
        // An index read from end to end is no better.
        {"SELECT count(*) FROM things", {"SCAN things USING COVERING INDEX things_by_player"}},
        {"SELECT id FROM things ORDER BY player LIMIT 5", {"SCAN things USING COVERING INDEX things_by_player"}},
        // Another name of a table is taken for a growing one.
        {"SELECT t.kind FROM things t WHERE t.kind = 1", {"SCAN t"}},
        // A subquery's rows are only those that its own steps found.
        {"SELECT * FROM (SELECT id FROM things WHERE player = ? ORDER BY id DESC LIMIT 3) ORDER BY id", {}},
        {"WITH mine AS MATERIALIZED (SELECT id FROM things WHERE player = ?) SELECT id FROM mine", {}},
        {"WITH everyone AS MATERIALIZED (SELECT kind FROM things) SELECT kind FROM everyone", {"SCAN things"}},
        // SQLite's own tables, and those that stay small, are read whole.
        {"SELECT name FROM sqlite_schema WHERE sql LIKE '%AUTOINCREMENT%'", {}},
        {"DELETE FROM error_reports WHERE id NOT IN (SELECT id FROM error_reports ORDER BY id DESC LIMIT 500)", {}},
    };
    for (const auto& [sql, scans] : cases) EXPECT_EQ(fullScans(connection, sql), scans) << sql;
}

class ServerPlans : public ServerFixture {};

// A database that an older server wrote lacks the indexes that the statements of this one need, and takes them as it
// opens, keeping all that it holds.
TEST_F(ServerPlans, AnOlderServersDatabaseTakesTheIndexesAsItOpens) {
    const ScratchFolder folder;
    options.dataFolder = folder.path;
    restart();
    signIn(credentials("ann"));
    give(server::ITEM_TOKENS, 7);
    service.reset();
    const char* added[] = {"pushes_by_player",  "notifications_by_player",   "orders_by_player",
                           "gifts_by_receiver", "tournament_wins_by_player", "users_by_name",
                           "users_named",       "high_scores_unsound",       "tournament_wins_unsound"};
    const std::string file = (folder.path / "server.sqlite").string();
    const auto indexes = [&] {
        SQLite::Database connection(file);
        std::vector<std::string> names;
        for (const char* name : added) {
            SQLite::Statement found(connection, "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = ?");
            found.bind(1, name);
            if (found.executeStep()) names.emplace_back(name);
        }
        return names;
    };
    ASSERT_EQ(indexes().size(), std::size(added));
    {
        SQLite::Database older(file, SQLite::OPEN_READWRITE);
        for (const char* name : added) older.exec(std::string("DROP INDEX ") + name);
    }
    ASSERT_TRUE(indexes().empty());

    restart();
    EXPECT_EQ(indexes().size(), std::size(added));
    EXPECT_EQ(info().coins(), 7);
}

// The requests of a day's play, as two players make them; the fixture fails a test on any statement that reads a
// whole growing table, so this one asks for what touches the tables that grow fastest.
TEST_F(ServerPlans, ThePlayersRequestsReadOnlyTheirOwnRows) {
    signIn(credentials("bob"));
    signIn(credentials("ann"));
    reach(3);
    play(3, 3);
    play(4, 0);
    msg::RequestGift gift;
    gift.mutable_player_to()->set_user_id("bob");
    gift.mutable_player_to()->set_user_id_type(msg::UserID::ZEZEID);
    gift.set_type(msg::Gift::LIVES);
    ask<msg::RequestGiftReply>(gift);
    msg::SendPlayerMessage message;
    message.set_message_header("Ann says");
    message.set_message_content("Fore!");
    message.mutable_push_message()->set_message_content("Fore!");
    *message.mutable_push_message()->add_recipients() = gift.player_to();
    ask<msg::SendPlayerMessageReply>(message);

    signIn(credentials("bob"));
    ask<msg::GetGiftRequestsReply>(msg::GetGiftRequests());
    gameData();
    info();
    EXPECT_TRUE(social("register", {{"id", "bob"}, {"secret", "bob-secret"}, {"name", "Bob"}}).has("user"));
    EXPECT_TRUE(social("friends", {{"id", "bob"}, {"secret", "bob-secret"}}).has("friends"));

    for (const char* table : {"pushes", "notifications", "orders", "gifts", "games", "results", "users"}) {
        EXPECT_TRUE(std::ranges::any_of(
            plans.statements(),
            [&](const std::string& sql) { return sql.find(std::string(" ") + table + " ") != std::string::npos; }))
            << "no statement read " << table;
    }
}

// The list of everyone's friends reads the named users, however many guests have accounts before them: most players
// never take a name. Its work is counted in SQLite's steps, beside a few guests and beside thousands.
TEST_F(ServerPlans, TheFriendsListReadsNoGuest) {
    signIn(credentials("ann"));
    EXPECT_FALSE(social("register", {{"id", "ann"}, {"secret", "ann-secret"}, {"name", "Ann"}}).has("error"));
    const auto guests = [&](int count) {
        service->transact([&](server::Call& call) {
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO users (id, secret_hash, guest) SELECT ?2 || i, 'x', 1 FROM n)",
                        count, "guest-" + std::to_string(count) + "-");
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO accounts (user, created) SELECT ?2 || i, 0 FROM n)",
                        count, "guest-" + std::to_string(count) + "-");
        });
    };
    const auto stepsOfFriends = [&](const std::string& named) {
        EXPECT_FALSE(social("register", {{"id", named}, {"secret", named + "-secret"}, {"name", named}}).has("error"));
        int64_t steps = 0;
        service->transact([&](server::Call& call) {
            sqlite3_progress_handler(
                call.db.connection().getHandle(), 100,
                [](void* counted) { return ++*static_cast<int64_t*>(counted), 0; }, &steps);
        });
        const Value answer = social("friends", {{"id", "ann"}, {"secret", "ann-secret"}});
        service->transact([](server::Call& call) {
            sqlite3_progress_handler(call.db.connection().getHandle(), 0, nullptr, nullptr);
        });
        EXPECT_FALSE(answer["friends"].items().empty());
        return steps;
    };
    guests(10);
    const int64_t few = stepsOfFriends("Bob");
    guests(5000);
    const int64_t many = stepsOfFriends("Cy");
    EXPECT_LT(many, 2 * few + 10) << few << " steps beside 10 guests";
}

// What a player asks most often reads the player's own rows by their keys: after thousands of games, online and
// offline, of the map and of the daily hole, on many days, it takes as many of SQLite's steps as after a few.
TEST_F(ServerPlans, APlayersInfoCostsAsMuchAfterThousandsOfGames) {
    const auto stepsOfInfo = [&] {
        int64_t steps = 0;
        service->transact([&](server::Call& call) {
            sqlite3_progress_handler(
                call.db.connection().getHandle(), 10,
                [](void* counted) { return ++*static_cast<int64_t*>(counted), 0; }, &steps);
        });
        info();
        service->transact([](server::Call& call) {
            sqlite3_progress_handler(call.db.connection().getHandle(), 0, nullptr, nullptr);
        });
        return steps;
    };
    const auto playDays = [&](int days) {
        for (int day = 0; day < days; ++day) {
            for (int hole = 20; hole < 30; ++hole) play(hole, 1 + hole % 3);
            msg::GameEnd daily = gameEnd(server::DAILY_HOLE, 1, 1000 + day);
            ask<msg::GameStartReply>(gameStart(server::DAILY_HOLE));
            ask<msg::GameEndReply>(daily);
            msg::SyncOfflinePlay sync;
            for (int game = 0; game < 5; ++game) {
                auto& session = *sync.add_offline_games();
                *session.mutable_start() = gameStart(25 + game);
                *session.mutable_end() = gameEnd(25 + game, 3, 90'000 + day);
                session.set_timestamp(static_cast<double>(now - (5 - game) * MINUTE));
            }
            ask<msg::SyncOfflinePlayReply>(sync);
            gameData();
            now += DAY;
        }
    };
    reach(40);
    playDays(2);
    info();
    const int64_t few = stepsOfInfo();
    playDays(150);
    info();
    const int64_t many = stepsOfInfo();
    EXPECT_LT(many, few + few / 10 + 5) << few << " steps after 32 games";
}

} // namespace
