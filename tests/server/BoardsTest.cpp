// The boards of a hole, the daily one here: whom they list and in which order, and what they cost beside thousands of
// players.
#include <sqlite3.h>

#include <algorithm>
#include <map>

#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/play.pb.h"
#include "server/ScratchFolder.h"
#include "server/ServerFixture.h"
#include "server/features/Results.h"

using namespace testing;

namespace {

// Which none of the gophers plays.
constexpr int HOLE = server::DAILY_HOLE;

struct Board {
    std::vector<int> scores;
    std::vector<std::string> users;
    int rank = 0;
    int score = 0;

    bool operator==(const Board&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Board& board) {
    out << "rank " << board.rank << " score " << board.score << ":";
    for (size_t index = 0; index < board.scores.size(); ++index)
        out << " " << board.users[index] << "=" << board.scores[index];
    return out;
}

class ServerBoards : public ServerFixture {
protected:
    struct Entrant {
        std::string user;
        int id = 0;
        bool guest = false;
        int score = 0;
    };

    // Signed in as that user, made a guest or a named user on first sight.
    Entrant& become(const std::string& user, bool guest = false) {
        signIn(credentials(user, guest));
        Entrant& entrant = _entrants[user];
        if (entrant.user.empty()) entrant = {user, playerId(), guest};
        return entrant;
    }

    void record(const std::string& user, int score, bool guest = false) {
        Entrant& entrant = become(user, guest);
        service->transact([&](server::Call& call) {
            server::recordResult(call, entrant.id, HOLE, {score, 1}, now);
            entrant.score = server::bestResult(call, entrant.id, HOLE, now).score;
        });
    }

    Board asked() {
        msg::GetHighScores request;
        request.set_hole_id(HOLE);
        const auto reply = ask<msg::GetHighScoresReply>(request);
        Board board{{reply.scores().begin(), reply.scores().end()}, {}, reply.player_rank(), reply.player_score()};
        for (const msg::UserID& user : reply.users()) board.users.push_back(user.user_id());
        return board;
    }

    // As the whole board read in order would give it: the named players and the one who asks, the best score first,
    // and of equal ones the oldest account.
    Board expected(const std::string& asking) const {
        std::vector<const Entrant*> listed;
        for (const auto& [user, entrant] : _entrants) {
            if (entrant.score > 0 && (!entrant.guest || user == asking)) listed.push_back(&entrant);
        }
        std::ranges::sort(listed, [](const Entrant* one, const Entrant* other) {
            return std::pair(-one->score, one->id) < std::pair(-other->score, other->id);
        });
        Board board;
        for (size_t place = 0; place < listed.size(); ++place) {
            if (place < 5) {
                board.scores.push_back(listed[place]->score);
                // A guest is listed by its tag, which the test does not know: the server's answer stands for it.
                board.users.push_back(listed[place]->guest ? "" : listed[place]->user);
            }
            if (listed[place]->user == asking)
                board = {board.scores, board.users, static_cast<int>(place) + 1, listed[place]->score};
        }
        return board;
    }

    // Each entrant's view, with the tags of guests left out.
    void expectEveryoneSeesTheWholeBoard(const std::string& when) {
        for (const auto& [user, entrant] : _entrants) {
            become(user, entrant.guest);
            Board board = asked();
            for (size_t index = 0; index < board.users.size(); ++index) {
                const auto found =
                    std::ranges::find(_entrants, board.users[index], [](const auto& each) { return each.second.user; });
                if (found == _entrants.end() || found->second.guest) board.users[index] = "";
            }
            EXPECT_EQ(board, expected(user)) << user << " asking, " << when;
        }
    }

    std::map<std::string, Entrant> _entrants;
};

// Ties, guests at the top and at the bottom, a score that falls out of the top and one that climbs into it, a guest
// who takes a name, a named user who carries a guest's account over, and a result taken back: each player's rank and
// the top five stay those of the whole board read in order.
TEST_F(ServerBoards, EachRankAndTopIsThatOfTheWholeBoard) {
    options.debugCommands = true;
    restart();
    _entrants.clear();
    const struct {
        const char* user;
        int score;
        bool guest;
    } results[] = {{"ann", 700, false}, {"bob", 900, false},  {"gus", 950, true}, {"cy", 700, false},
                   {"dot", 700, false}, {"ed", 650, false},   {"gil", 100, true}, {"fay", 500, false},
                   {"hal", 700, false}, {"gwen", 1000, true}, {"ida", 0, false},  {"jo", 800, false}};
    for (const auto& each : results) record(each.user, each.score, each.guest);
    expectEveryoneSeesTheWholeBoard("as recorded");

    record("jo", 1200);
    record("bob", 100, false);
    expectEveryoneSeesTheWholeBoard("after jo's best and bob's lower score");

    EXPECT_FALSE(social("register", {{"id", "gus"}, {"secret", "gus-secret"}, {"name", "Gus"}}).has("error"));
    _entrants["gus"].guest = false;
    EXPECT_FALSE(social("register", {{"id", "kit"},
                                     {"secret", "kit-secret"},
                                     {"name", "Kit"},
                                     {"guest", Value::Object{{"id", "gwen"}, {"secret", "gwen-secret"}}}})
                     .has("error"));
    msg::SignIn kit = credentials("kit");
    kit.set_old_zeze_id("gwen");
    signIn(kit);
    ASSERT_EQ(playerId(), _entrants["gwen"].id) << "the guest's account was carried over";
    _entrants["kit"] = {"kit", playerId(), false, _entrants["gwen"].score};
    _entrants.erase("gwen");
    expectEveryoneSeesTheWholeBoard("after gus took a name and kit carried gwen's account");

    become("cy");
    msg::DebugCommand reset;
    reset.set_command("resetProgress");
    send(reset);
    _entrants["cy"].score = 0;
    expectEveryoneSeesTheWholeBoard("after cy's results were taken back");
}

// The players' results on the disk of a server that kept no board of its own are on the board once it opens.
TEST_F(ServerBoards, AnOlderServersResultsAreOnTheBoardAsItOpens) {
    const ScratchFolder folder;
    options.dataFolder = folder.path;
    restart();
    _entrants.clear();
    record("ann", 500);
    record("bob", 700);
    record("gus", 900, true);
    service.reset();
    {
        SQLite::Database older((folder.path / "server.sqlite").string(), SQLite::OPEN_READWRITE);
        for (SQLite::Statement trigger(older, "SELECT name FROM sqlite_schema WHERE type = 'trigger'");
             trigger.executeStep();) {
            older.exec("DROP TRIGGER " + trigger.getColumn(0).getString());
        }
        older.exec("DROP TABLE high_scores");
    }
    restart();
    expectEveryoneSeesTheWholeBoard("after the start");
    record("ann", 800);
    expectEveryoneSeesTheWholeBoard("after a new best");
}

// A board's top and a player's rank read the entries ahead of the player, not the thousands behind, nor the guests,
// who are not listed: counted in SQLite's steps, the same beside a few players and beside thousands.
TEST_F(ServerBoards, AHighScoreListReadsOnlyTheTopAndThoseAhead) {
    record("ann", 5000);
    const auto players = [&](int count, const char* kind, int score, bool guest) {
        const std::string prefix = std::string(kind) + "-" + std::to_string(count) + "-";
        service->transact([&](server::Call& call) {
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO users (id, secret_hash, guest) SELECT ?2 || i, 'x', ?3 FROM n)",
                        count, prefix, guest);
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO accounts (user, created) SELECT ?2 || i, 0 FROM n)",
                        count, prefix);
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO results (player, hole, round, score, stars)
                           SELECT accounts.id, ?3, ?5, ?4 + i % 7, 1 FROM n JOIN accounts ON user = ?2 || i)",
                        count, prefix, HOLE, score, now / DAY);
        });
    };
    const auto stepsOfBoard = [&] {
        int64_t steps = 0;
        service->transact([&](server::Call& call) {
            sqlite3_progress_handler(
                call.db.connection().getHandle(), 100,
                [](void* counted) { return ++*static_cast<int64_t*>(counted), 0; }, &steps);
        });
        const Board board = asked();
        service->transact([](server::Call& call) {
            sqlite3_progress_handler(call.db.connection().getHandle(), 0, nullptr, nullptr);
        });
        EXPECT_EQ(board.scores.size(), 5u);
        return std::pair(steps, board.rank);
    };
    // A few above ann, others below, and guests above them all.
    players(10, "ahead", 9000, false);
    players(10, "behind", 1000, false);
    players(10, "guest", 20000, true);
    const auto [few, rank] = stepsOfBoard();
    EXPECT_EQ(rank, 11);
    players(5000, "behind", 1000, false);
    players(5000, "guest", 20000, true);
    const auto [many, sameRank] = stepsOfBoard();
    EXPECT_EQ(sameRank, 11);
    EXPECT_LT(many, 2 * few + 10) << few << " steps beside 30 players";
}

// A rank counts the entries ahead of the player without reading them: beside ten thousand ahead, ties among them, it
// costs about what it costs beside twenty, and it is still the place on the whole board.
TEST_F(ServerBoards, ARankCostsTheSameBesideThousandsAhead) {
    const auto players = [&](int count, const char* kind, int score) {
        const std::string prefix = std::string(kind) + "-" + std::to_string(count) + "-";
        service->transact([&](server::Call& call) {
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO users (id, secret_hash, guest) SELECT ?2 || i, 'x', 0 FROM n)",
                        count, prefix);
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO accounts (user, created) SELECT ?2 || i, 0 FROM n)",
                        count, prefix);
            call.db.run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
                           INSERT INTO results (player, hole, round, score, stars)
                           SELECT accounts.id, ?3, ?5, ?4 + i % 7, 1 FROM n JOIN accounts ON user = ?2 || i)",
                        count, prefix, HOLE, score, now / DAY);
        });
    };
    const auto stepsOfRank = [&](const std::string& user, bool guest) {
        record(user, 5000, guest);
        int64_t steps = 0;
        service->transact([&](server::Call& call) {
            sqlite3_progress_handler(
                call.db.connection().getHandle(), 100,
                [](void* counted) { return ++*static_cast<int64_t*>(counted), 0; }, &steps);
        });
        const Board board = asked();
        service->transact([](server::Call& call) {
            sqlite3_progress_handler(call.db.connection().getHandle(), 0, nullptr, nullptr);
        });
        return std::pair(steps, board.rank);
    };
    // Scores of 9000 to 9006 and of 5000 to 5006, each seventh tied with the player's 5000 in an older account.
    players(10, "ahead", 9000);
    players(10, "tied", 5000);
    const auto [few, rank] = stepsOfRank("zed", false);
    EXPECT_EQ(rank, 21);
    players(5000, "ahead", 9000);
    players(5000, "tied", 5000);
    const auto [many, farther] = stepsOfRank("zoe", false);
    EXPECT_EQ(farther, 10022) << "behind zed, who is older";
    EXPECT_LT(many, 2 * few + 10) << few << " steps beside 20 ahead";
    const auto [asGuest, guestsRank] = stepsOfRank("gus", true);
    EXPECT_EQ(guestsRank, 10023);
    EXPECT_LT(asGuest, 2 * few + 10) << "a guest, whom the board leaves out";
}

// Asking for a board, or for a wallet that the time has not changed, writes nothing, so that a flood of such requests
// costs the disk nothing.
TEST_F(ServerBoards, ReadingABoardOrAFullWalletWritesNothing) {
    record("ann", 500);
    const auto changes = [&] {
        int changed = 0;
        service->transact(
            [&](server::Call& call) { changed = sqlite3_total_changes(call.db.connection().getHandle()); });
        return changed;
    };
    info();
    const int before = changes();
    asked();
    info();
    EXPECT_EQ(changes(), before);
    play(1, 0);
    EXPECT_GT(changes(), before) << "a game takes a life";
}

} // namespace
