#include "Fill.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Json.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/play.pb.h"
#include <SQLiteCpp/Transaction.h>

#include "server/Database.h"

namespace load {
namespace {

using Clock = std::chrono::steady_clock;

// Enough to keep the server's turn taken while each waits for its answer; even, so that each filler's players are
// all named or all guests.
constexpr int FILLERS = 4;
// Three stars on any hole of the map, and below the greatest score of each.
constexpr int WON_SCORE = 80'000;
constexpr int TOLD_EVERY = 1000;

msg::UserID userId(const std::string& id) {
    msg::UserID user;
    user.set_user_id(id);
    user.set_user_id_type(msg::UserID::ZEZEID);
    return user;
}

// Refused or not answered: what the server said.
std::string failure(const Player& player, const std::string& request) {
    return request +
           (player.refusal().empty() ? " was not answered: " + player.failure() : " was refused: " + player.refusal());
}

msg::GameEnd won(int holeId, int score) {
    msg::GameEnd end;
    end.set_hole_id(holeId);
    end.set_stars(3);
    end.set_score(score);
    end.set_met_objective(true);
    end.set_met_challenge(true);
    msg::setChecksum(end, score);
    return end;
}

// The player's requests; empty when all were taken. A named player writes to the one before it.
std::string play(const Server& server, const std::string& id, bool named, const std::string& before, int games) {
    if (named) {
        const std::string request = Json::write(Value::Object{{"id", id}, {"secret", id + "-secret"}, {"name", id}});
        if (!post(newcomer(server), "/social/register", request, std::chrono::seconds(60)))
            return "/social/register failed";
    }
    Player player(server, id);
    // Each win opens the next hole, and gives back the life that its start took.
    for (int game = 0; game < games; ++game) {
        const int hole = game + 1;
        msg::GameStart start;
        start.set_hole_id(hole);
        start.set_version(msg::CLIENT_BUILD);
        if (!player.ask(start)) return failure(player, fmt::format("GameStart of hole {}", hole));
        if (!player.ask(won(hole, WON_SCORE + game))) return failure(player, fmt::format("GameEnd of hole {}", hole));
    }
    if (!named || before.empty()) return {};
    msg::RequestGift gift;
    *gift.mutable_player_to() = userId(before);
    gift.set_type(msg::Gift::LIVES);
    if (!player.ask(gift)) return failure(player, "RequestGift");
    msg::SendPlayerMessage message;
    message.set_message_header("Hello");
    message.set_message_content("Fore!");
    message.mutable_push_message()->set_message_content("Fore!");
    *message.mutable_push_message()->add_recipients() = userId(before);
    if (!player.ask(message)) return failure(player, "SendPlayerMessage");
    return {};
}

} // namespace

bool fill(const Server& server, const std::string& prefix, int players, int games) {
    const auto idOf = [&](int number) { return fmt::format("{}-{}", prefix, number); };
    std::atomic<int> done = 0;
    std::atomic<bool> failed = false;
    std::mutex telling;
    const auto started = Clock::now();
    // Each takes every FILLERS-th player, and writes to the one that it made before.
    const auto work = [&](int first) {
        for (int number = first; !failed && number < players; number += FILLERS) {
            std::string problem;
            try {
                problem =
                    play(server, idOf(number), number % 2 == 0, number < FILLERS ? "" : idOf(number - FILLERS), games);
            } catch (const std::exception& error) {
                problem = error.what();
            }
            const std::lock_guard lock(telling);
            if (!problem.empty()) {
                std::cerr << "pelmo-load: filling, player " << number << ": " << problem << '\n';
                failed = true;
            } else if (++done % TOLD_EVERY == 0) {
                std::cout << fmt::format("{} players in {:.0f} s", done.load(),
                                         std::chrono::duration<double>(Clock::now() - started).count())
                          << std::endl;
            }
        }
    };
    std::vector<std::thread> fillers;
    fillers.reserve(FILLERS);
    for (int filler = 0; filler < FILLERS; ++filler) fillers.emplace_back(work, filler);
    for (std::thread& filler : fillers) filler.join();
    return !failed;
}

void fillBoard(const std::filesystem::path& folder, const std::string& prefix, int players) {
    SQLite::Database database = server::Database::besideServer(folder);
    SQLite::Transaction transaction(database);
    const auto run = [&](const char* sql) {
        SQLite::Statement statement(database, sql);
        statement.bind(1, players);
        statement.bind(2, prefix + "-");
        statement.exec();
    };
    run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
           INSERT INTO users (id, secret_hash, guest, name) SELECT ?2 || i, 'x', i % 2, ?2 || i FROM n)");
    run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
           INSERT INTO accounts (user, created) SELECT ?2 || i, 0 FROM n)");
    // Scores spread over 200,000 points, each from the next prime's steps, above the 1,000 to 230,000 of the others.
    run(R"(WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
           INSERT INTO results (player, hole, round, score, stars)
           SELECT accounts.id, 1, 0, 250000 + i * 7919 % 200000, 3 FROM n JOIN accounts ON user = ?2 || i)");
    transaction.commit();
}

} // namespace load
