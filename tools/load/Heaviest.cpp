// Each request is made as large as the server lets it be, with lists at their bounds, for players that the earlier
// requests gave long histories.
#include "Heaviest.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <vector>

#include "base/Json.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/diagnostics.pb.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/player.pb.h"
#include "server/Registry.h"
#include "server/features/HoleLimits.h"

namespace load {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int NAMED_USERS = 300;
constexpr int MOST_FRIENDS = 200;
constexpr int MOST_GAME_DATA_UNITS = 1000;
constexpr int MOST_PURCHASES = 100;
constexpr int SYNC_GAMES = 50;
constexpr int SYNC_PURCHASES_A_GAME = 4; // 200 in all, the most that one sync brings.
// Syncs in turn, each of 50 other holes: 250 wins, within the 256 that a device stores.
constexpr int SYNCS = 5;
constexpr int64_t MS_BETWEEN_GAMES = 20'000;
constexpr int ITEM = 1005;
constexpr const char* ITEM_SKU = "shuffle";

int64_t epochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Table {
public:
    // Times `ask`, which answers whether the request was taken.
    template <class Ask>
    void row(const std::string& request, const std::string& carries, size_t bytes, Ask ask,
             const Player* player = nullptr) {
        const auto start = Clock::now();
        const bool taken = ask();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const std::string refusal = player && !player->refusal().empty() ? ": " + player->refusal() : "";
        std::cout << fmt::format("| {} | {} | {:.1f} KiB | {:.1f} ms{} |", request, carries,
                                 static_cast<double>(bytes) / 1024, ms,
                                 taken ? "" : ", refused or not answered" + refusal)
                  << std::endl;
        _failed = _failed || !taken;
    }

    bool failed() const { return _failed; }

private:
    bool _failed = false;
};

void addPurchases(google::protobuf::RepeatedPtrField<msg::TokenProductPurchase>& list, int count, int64_t& date) {
    for (int purchase = 0; purchase < count; ++purchase) {
        msg::TokenProductPurchase& bought = *list.Add();
        bought.set_sku(ITEM_SKU);
        bought.set_date(std::to_string(date++));
    }
}

void addFriends(google::protobuf::RepeatedPtrField<msg::UserID>& list, const std::vector<std::string>& ids) {
    for (size_t index = 0; index < ids.size() && index < MOST_FRIENDS; ++index) {
        msg::UserID& id = *list.Add();
        id.set_user_id(ids[index]);
        id.set_user_id_type(msg::UserID::ZEZEID);
    }
}

// A win of the hole with every count at its bound, and a score that earns three stars.
void fillEnd(msg::GameEnd& end, const server::HoleLimits& limits, int hole, int64_t& date, int purchases) {
    const int most = limits.mostCards(hole);
    int score = 1000;
    while (limits.mostStars(hole, score) < 3 && score < limits.greatestScore(hole) / 2) score *= 2;
    end.set_hole_id(hole);
    end.set_score(score);
    end.set_drive(most);
    end.set_stars(3);
    end.set_met_objective(true);
    end.set_met_challenge(true);
    for (int unit = 0; unit < most; ++unit) end.add_items_purchased(ITEM);
    addPurchases(*end.mutable_purchases(), purchases, date);
    msg::GameStats& stats = *end.mutable_stats();
    for (const auto set :
         {&msg::GameStats::set_clubs_cleared, &msg::GameStats::set_hearts_cleared, &msg::GameStats::set_spades_cleared,
          &msg::GameStats::set_diamonds_cleared, &msg::GameStats::set_cards_cleared,
          &msg::GameStats::set_sand_hazards_cleared, &msg::GameStats::set_water_hazards_cleared,
          &msg::GameStats::set_roughs_cleared, &msg::GameStats::set_crabgrass_cleared,
          &msg::GameStats::set_flawless_entered, &msg::GameStats::set_vave_entered, &msg::GameStats::set_pelmo_entered,
          &msg::GameStats::set_highest_streak}) {
        (stats.*set)(most);
    }
    stats.set_cardback(0);
    msg::setChecksum(end, score);
}

void fillStart(msg::GameStart& start, const server::HoleLimits& limits, int hole, int64_t& date, int purchases) {
    start.set_hole_id(hole);
    start.set_version(msg::CLIENT_BUILD);
    for (int unit = 0; unit < limits.mostCards(hole); ++unit) start.add_items_used(ITEM);
    addPurchases(*start.mutable_purchases(), purchases, date);
}

// The holes from `first` to `first + 49`, last first, so that each pass over those that wait frees one more. The
// games of all the syncs are played one after the other, ending now.
msg::SyncOfflinePlay heaviestSync(const server::HoleLimits& limits, int first, int64_t& date) {
    msg::SyncOfflinePlay sync;
    sync.set_version(msg::CLIENT_BUILD);
    static const int64_t now = epochMs();
    for (int index = 0; index < SYNC_GAMES; ++index) {
        const int hole = first + SYNC_GAMES - 1 - index;
        auto& session = *sync.add_offline_games();
        const int played = first - 1 + index;
        session.set_timestamp(static_cast<double>(now - MS_BETWEEN_GAMES * (SYNCS * SYNC_GAMES - played)));
        session.set_started(session.timestamp() - MS_BETWEEN_GAMES / 2.0);
        fillStart(*session.mutable_start(), limits, hole, date, SYNC_PURCHASES_A_GAME / 2);
        fillEnd(*session.mutable_end(), limits, hole, date, SYNC_PURCHASES_A_GAME / 2);
    }
    return sync;
}

std::string json(const Value::Object& object) {
    return Json::write(Value(object));
}

} // namespace

bool measureHeaviest(const Server& server, const std::string& prefix, const std::function<Server()>& startFresh) {
    const server::Registry registry(server::Options{});
    const server::HoleLimits limits(registry);
    int64_t date = epochMs();
    Table table;
    const auto printHead = [] {
        std::cout << "\nThe heaviest request of each kind, one after the other:\n\n"
                  << "| Request | Carries | Size | Answered in |\n|-|-|-|-|" << std::endl;
    };
    if (startFresh) {
        const msg::SyncOfflinePlay request = heaviestSync(limits, 1, date);
        Player player(startFresh(), prefix + "-new-server");
        msg::DebugCommand tokens;
        tokens.set_command("addTokens");
        tokens.set_arg1("1000000");
        player.ask(tokens);
        printHead();
        table.row(
            "`SyncOfflinePlay`, on a server just started",
            "50 won games of holes 1 to 50, last first, each at its bounds; 200 token purchases",
            msg::encodeRequest({}, request).size(), [&] { return player.ask(request, 300s) != nullptr; }, &player);
    }

    // Named users, to be friends, and to be asked about.
    std::vector<std::string> named;
    Value::Array namedIds;
    for (int user = 0; user < NAMED_USERS; ++user) {
        const std::string id = fmt::format("{}-named-{}", prefix, user);
        const auto reply =
            post(newcomer(server), "/social/register",
                 json({{"id", id}, {"secret", id + "-secret"}, {"name", fmt::format("{} {}", prefix, user)}}), 30s);
        const std::optional<Value> answer = reply ? Json::parse(*reply) : std::nullopt;
        if (!answer) throw std::runtime_error("the server did not register " + id);
        named.push_back((*answer)["user"]["zezeId"].asString());
        if (namedIds.size() < MOST_FRIENDS) namedIds.emplace_back(id);
    }

    Player player(server, prefix + "-history");
    msg::DebugCommand tokens;
    tokens.set_command("addTokens");
    tokens.set_arg1("1000000");
    player.ask(tokens); // Refused unless the server takes the console's commands: then purchases are dropped.

    if (!startFresh) printHead();

    for (int sync = 0; sync < SYNCS; ++sync) {
        const msg::SyncOfflinePlay request = heaviestSync(limits, 1 + sync * SYNC_GAMES, date);
        table.row(
            "`SyncOfflinePlay`",
            fmt::format("50 won games of holes {} to {}, last first, each at its bounds; 200 token purchases",
                        1 + sync * SYNC_GAMES, (sync + 1) * SYNC_GAMES),
            msg::encodeRequest({}, request).size(), [&] { return player.ask(request, 300s) != nullptr; }, &player);
    }

    const int hole = SYNCS * SYNC_GAMES + 1;
    msg::GameStart start;
    fillStart(start, limits, hole, date, MOST_PURCHASES);
    start.clear_version();
    start.set_version(msg::CLIENT_BUILD);
    table.row(
        "`GameStart`", fmt::format("hole {}: {} used units, 100 token purchases", hole, limits.mostCards(hole)),
        msg::encodeRequest({}, start).size(), [&] { return player.ask(start) != nullptr; }, &player);
    msg::GameEnd end;
    fillEnd(end, limits, hole, date, MOST_PURCHASES);
    end.set_version(msg::CLIENT_BUILD);
    table.row(
        "`GameEnd`", "every count at its bound, as many used units, 100 token purchases",
        msg::encodeRequest({}, end).size(), [&] { return player.ask(end) != nullptr; }, &player);

    msg::GetGameData gameData;
    gameData.set_version(msg::CLIENT_BUILD);
    for (int unit = 0; unit < MOST_GAME_DATA_UNITS; ++unit) gameData.add_items_used(ITEM);
    addPurchases(*gameData.mutable_purchases(), MOST_PURCHASES, date);
    addFriends(*gameData.mutable_friend_user_id(), named);
    table.row(
        "`GetGameData`", "1000 used units, 100 token purchases, 200 friends", msg::encodeRequest({}, gameData).size(),
        [&] { return player.ask(gameData) != nullptr; }, &player);

    msg::BatchRequest batch;
    for (int gift = 0; gift < MOST_FRIENDS; ++gift) {
        msg::UserID& to =
            gift % 2 ? *batch.add_send_gift()->mutable_player_to() : *batch.add_request_gift()->mutable_player_to();
        to.set_user_id(named[static_cast<size_t>(gift)]);
        to.set_user_id_type(msg::UserID::ZEZEID);
    }
    for (auto& asked : *batch.mutable_request_gift()) asked.set_type(msg::Gift::LIVES);
    for (auto& sent : *batch.mutable_send_gift()) sent.set_type(msg::Gift::LIVES);
    table.row(
        "`BatchRequest`", "100 gift requests and 100 gifts, each to another friend",
        msg::encodeRequest({}, batch).size(), [&] { return player.ask(batch) != nullptr; }, &player);

    msg::GetFriendProgress progress;
    addFriends(*progress.mutable_friend_user_id(), named);
    progress.set_all(true);
    table.row("`GetFriendProgress`", "200 friends", msg::encodeRequest({}, progress).size(),
              [&] { return player.ask(progress) != nullptr; });

    table.row("`GetPlayerInfo`", fmt::format("of the player above: {} games, 200 gifts", SYNCS * SYNC_GAMES + 1),
              msg::encodeRequest({}, msg::GetPlayerInfo()).size(),
              [&] { return player.ask(msg::GetPlayerInfo()) != nullptr; });

    msg::GetHighScores scores;
    scores.set_hole_id(1);
    scores.set_version(msg::CLIENT_BUILD);
    table.row(
        "`GetHighScores`", "of hole 1, for the player above, whose score there is below every other",
        msg::encodeRequest({}, scores).size(), [&] { return player.ask(scores) != nullptr; }, &player);

    const std::string users = json({{"ids", namedIds}});
    table.row("`/social/users`", "200 ids", users.size(),
              [&] { return post(server, "/social/users", users, 60s).has_value(); });
    const std::string first = prefix + "-named-0";
    const std::string friends = json({{"id", first}, {"secret", first + "-secret"}});
    table.row("`/social/friends`", fmt::format("of one of {} named users", NAMED_USERS), friends.size(),
              [&] { return post(server, "/social/friends", friends, 60s).has_value(); });
    return !table.failed();
}

} // namespace load
