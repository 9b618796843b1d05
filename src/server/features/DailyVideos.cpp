// Rewarded videos: each day's allowance, what a view pays, and the bonus for watching all that are required.
#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "messages/Codec.h"
#include "messages/JsonRecords.h"
#include "messages/proto/daily.pb.h"
#include "server/Call.h"
#include "server/features/Days.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Results.h"

namespace server {
namespace {

constexpr int64_t HOUR_MS = 60 * 60 * 1000;
constexpr int64_t DAY_MS = 24 * HOUR_MS;
// The game tells players that the day begins at midnight PDT.
constexpr int64_t DAY_BEGINS_MS = 7 * HOUR_MS;
constexpr size_t GIFTS_SHOWN = 3;

constexpr const char* BONUS = "videos.bonus";
// The one day on which the bonus was last given, as it was kept before each day kept its own.
constexpr const char* BONUS_DAY = "videos.bonusDay";

struct Videos {
    int firstHole = 0;
    std::vector<int> randomItems;
    // A day on which nothing has been watched.
    msg::DailyVideoInfo day;
};

int64_t today(const Call& call) {
    return (call.now - DAY_BEGINS_MS) / DAY_MS;
}

// Each view and each bonus is kept by its day, so that a clock moved either way brings back no day that has paid, and
// a day ahead of the clock takes nothing from today (see Days.h).
bool hasBonus(const Player& player, int64_t day) {
    return Days::hasCome(player, BONUS, day) || player.number(BONUS_DAY) == day;
}

// Empty before the first hole. Without a refresh time, the client asks again by itself when it gets there.
msg::DailyVideoInfo describe(Call& call, const Videos& videos) {
    const Player& player = call.player();
    if (currentHole(call, player.id) < videos.firstHole) return {};
    msg::DailyVideoInfo info = videos.day;
    for (msg::DailyVideo& line : *info.mutable_video()) {
        const auto views = call.db.number("SELECT count(*) FROM video_views WHERE player = ? AND day = ? AND type = ?",
                                          player.id, today(call), line.type());
        line.set_views_completed(static_cast<int>(views.value_or(0)));
    }
    info.set_refresh_at(static_cast<double>((today(call) + 1) * DAY_MS + DAY_BEGINS_MS));
    info.set_completed_daily(hasBonus(player, today(call)));
    return info;
}

template <class Reply>
void payBonusIfDue(Call& call, const Videos& videos, Reply& reply) {
    const msg::DailyVideoInfo info = describe(call, videos);
    const auto isDone = [](const auto& line) { return line.views_completed() >= line.daily_views_required(); };
    if (info.video().empty() || info.completed_daily() || !std::ranges::all_of(info.video(), isDone)) return;
    *reply.mutable_daily_completion_prize() =
        makePrize(info.daily_completion_bonus_itemid(), info.daily_completion_bonus_quantity(), msg::Prize::VIDEO);
    call.player().grant(reply.daily_completion_prize());
    Days::comeOnce(call.player(), BONUS, today(call));
}

void choosePrize(const msg::DailyVideo& line, std::vector<int> items, msg::GetVideoRewardReply& reply) {
    const auto prizeOf = [&](int item) { return makePrize(item, line.reward_quantity(), msg::Prize::VIDEO); };
    if (line.type() != msg::DailyVideo::RAND_POWERUP) {
        *reply.mutable_prize() = prizeOf(line.reward_itemid());
        return;
    }
    std::ranges::shuffle(items, std::random_device());
    *reply.mutable_prize() = prizeOf(items.at(0));
    for (size_t i = 1; i < GIFTS_SHOWN; ++i) *reply.add_alternate_prize() = prizeOf(items.at(i));
}

// Without a prize when no line has a view left for the placement.
msg::GetVideoRewardReply payForView(Call& call, const Videos& videos, const std::string& placement,
                                    const std::string& transaction) {
    msg::GetVideoRewardReply reply;
    const msg::DailyVideoInfo info = describe(call, videos);
    const auto line = std::ranges::find_if(
        info.video(), [&](const msg::DailyVideo& one) { return std::ranges::count(one.placements(), placement) > 0; });
    if (line == info.video().end() || line->views_completed() >= line->views_total()) return reply;

    choosePrize(*line, videos.randomItems, reply);
    call.player().grant(reply.prize());
    const int64_t view = call.db.insert("INSERT INTO video_views (player, claim, day, type) VALUES (?, ?, ?, ?)",
                                        call.player().id, transaction, today(call), line->type());
    payBonusIfDue(call, videos, reply);
    call.db.run("UPDATE video_views SET reply = ? WHERE rowid = ?", Blob{msg::encode(reply)}, view);
    return reply;
}

msg::GetVideoRewardReply claim(Call& call, const Videos& videos, const msg::GetVideoReward& request) {
    const std::string transaction = fmt::format("{}", request.transaction_time());
    const auto earlier = call.db.text("SELECT coalesce(reply, '') FROM video_views WHERE player = ? AND claim = ?",
                                      call.player().id, transaction);
    // A repeat is answered as the first view was, or, where that answer cannot be read, without a prize and with the
    // player and the views as the server holds them now: the view stays paid once.
    msg::GetVideoRewardReply reply;
    if (!earlier) {
        reply = payForView(call, videos, request.placement(), transaction);
    } else {
        readKeptReply(call, *earlier, reply, fmt::format("view {} of player {}", transaction, call.player().id));
    }
    *reply.mutable_updated_daily_video_info() = describe(call, videos);
    *reply.mutable_updated_player_info() = playerInfo(call);
    return reply;
}

} // namespace

void addDailyVideos(Registry& registry) {
    const Value data = registry.readData("videos.json");
    Videos videos;
    // The hole at which the game shows them, as the settings give it to the game.
    videos.firstHole = static_cast<int>(registry.settings().number("DailyVideoUnlockHole", data["first_hole"].asInt()));
    for (const Value& item : data["random_items"].items()) videos.randomItems.push_back(item.asInt());
    msg::fromValue(data["day"], videos.day);

    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS video_views (
            player INTEGER, claim TEXT, day INTEGER NOT NULL, type INTEGER NOT NULL, reply BLOB,
            PRIMARY KEY (player, claim)))");
    registry.resets["resetDailyVideos"].add([](Call& call) {
        call.db.run("DELETE FROM video_views WHERE player = ?", call.player().id);
        call.db.run("DELETE FROM facts WHERE player = ? AND (name = ? OR substr(name, 1, ?) = ?)", call.player().id,
                    BONUS_DAY, static_cast<int>(Days::prefixOf(BONUS).size()), Days::prefixOf(BONUS));
    });
    registry.resets["resetAccount"].add(
        [](Call& call) { call.db.run("DELETE FROM video_views WHERE player = ?", call.player().id); });
    registry.handle<msg::GetDailyVideoInfo>([videos](Call& call, const auto&) { return describe(call, videos); });
    registry.handle<msg::GetVideoReward>(
        [videos](Call& call, const auto& request) { return claim(call, videos, request); });
    registry.handle<msg::CheckDailyVideoComplete>([videos](Call& call, const auto&) {
        msg::CheckDailyVideoCompleteReply reply;
        payBonusIfDue(call, videos, reply);
        *reply.mutable_updated_daily_video_info() = describe(call, videos);
        return reply;
    });
}

} // namespace server
