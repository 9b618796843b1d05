// The daily challenge: a hole for each UTC day, and a ladder of prizes for days won in a row.
#include "base/Json.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Days.h"
#include "server/features/Features.h"

#include <algorithm>

namespace server {
namespace {

constexpr int64_t DAY_MS = 24 * 60 * 60 * 1000;

// The latest day won, whatever the order in which its wins came, and how many days in a row it ends.
constexpr const char* LAST_WIN = "daily.lastWin";
// Each day won, by its own record (see Days.h).
constexpr const char* WON = "daily.won";
constexpr const char* TALLY = "daily.tally";
// How many holes on from the day's own a developer has moved this player's daily hole.
constexpr const char* SHIFT = "daily.shift";
// The last day whose hole the player was shown: the one that a device can have played offline.
constexpr const char* SHOWN = "daily.shown";
// The days before it whose holes the player was shown too, as bits: bit k for the day k days before the last.
constexpr const char* SHOWN_DAYS = "daily.shownDays";
// When the player last began the daily hole online.
constexpr const char* BEGUN = "daily.begun";
// How many days back a win played offline keeps the day of its own time.
constexpr int64_t DAYS_KEPT = 62;

using Ladder = std::vector<msg::Prize>;

int dayOf(int64_t time) {
    return static_cast<int>(time / DAY_MS);
}

struct Streak {
    // With the day itself, once that is won.
    int tally = 0;
    bool won = false;

    // The day's place on a ladder, which starts over after its top.
    int rung(const Ladder& ladder) const { return (tally - (won ? 1 : 0)) % static_cast<int>(ladder.size()); }
};

bool wonOn(const Player& player, int day) {
    const auto lastWin = player.number(LAST_WIN);
    return Days::hasCome(player, WON, day) || (lastWin && dayOf(*lastWin) == day);
}

// The days won in a row up to `day`, with it. Those of the run that the last win ends are known without a look; a
// day before them, won by a clock put back or reported late, is counted back day by day.
int runUpTo(const Player& player, int day) {
    if (const auto lastWin = player.number(LAST_WIN)) {
        const int last = dayOf(*lastWin);
        const auto tally = static_cast<int>(player.number(TALLY).value_or(1));
        if (day <= last && day > last - tally) return day - (last - tally);
    }
    int run = 0;
    while (wonOn(player, day - run)) ++run;
    return run;
}

// The streak is the days won, in whatever order their wins were reported, and by whatever clock: a day counts those
// won in a row before it.
Streak streakAt(const Player& player, int64_t time) {
    const int day = dayOf(time);
    const bool won = wonOn(player, day);
    return {runUpTo(player, day - 1) + (won ? 1 : 0), won};
}

void noteShown(Player& player, int64_t today) {
    const auto last = player.number(SHOWN);
    if (last == today) return;
    int64_t days = 1;
    // A clock set back starts the days over.
    if (last && *last < today && today - *last < DAYS_KEPT) {
        days = (player.number(SHOWN_DAYS).value_or(1) << (today - *last) | 1) & ((int64_t{1} << DAYS_KEPT) - 1);
    }
    player.setNumber(SHOWN, today);
    player.setNumber(SHOWN_DAYS, days);
}

bool wasShown(const Player& player, int64_t day) {
    const auto last = player.number(SHOWN);
    if (!last || day > *last || *last - day >= DAYS_KEPT) return false;
    return ((player.number(SHOWN_DAYS).value_or(1) >> (*last - day)) & 1) != 0;
}

void describeHole(Call& call, const Value& holes, msg::GetGameSettingsReply& reply) {
    const int64_t shift = call.hasPlayer() ? call.player().number(SHIFT).value_or(0) : 0;
    Value hole = holes.at(static_cast<size_t>(dayOf(call.now) + shift) % holes.size());
    hole.set("id", DAILY_HOLE);
    reply.set_daily(Json::write(hole));
    reply.set_daily_time_remaining(static_cast<double>(DAY_MS - call.now % DAY_MS));
    if (call.hasPlayer()) noteShown(call.player(), dayOf(call.now));
}

// The device dates a game that it stores by the server's clock, at the hole's end: an offline win on a day whose hole
// the player was shown counts for that day, though the sync comes after midnight. Any other is of the hole that the
// device was shown last, whatever day its clock gives it: wins dated to days never shown would each climb the
// ladder. Without a hole shown, it is today's.
int64_t dayTimeOf(Call& call, const Game& game) {
    if (!game.offline) {
        // A hole begun before midnight and won after it was the day's before.
        const auto begun = call.player().number(BEGUN);
        return begun && dayOf(*begun) == dayOf(game.time) - 1 && wasShown(call.player(), dayOf(*begun)) ? *begun
                                                                                                        : game.time;
    }
    if (wasShown(call.player(), dayOf(game.time))) return game.time;
    const int64_t day = call.player().number(SHOWN).value_or(dayOf(call.now));
    return std::clamp(game.time, day * DAY_MS, (day + 1) * DAY_MS - 1);
}

void describeLadder(Call& call, const Ladder& ladder, msg::PlayerInfo& info) {
    const Streak streak = streakAt(call.player(), call.now);
    for (const msg::Prize& prize : ladder) *info.add_daily_rewards() = prize;
    info.set_daily_reward_tally(streak.tally);
    info.set_daily_reward_index(streak.rung(ladder));
    info.set_daily_reward_available(!streak.won);
    if (const auto lastWin = call.player().number(LAST_WIN)) {
        info.set_daily_last_time_played(static_cast<double>(*lastWin));
    }
}

// A device that won the day under another of its accounts was paid for it there.
bool deviceWonDay(Call& call, int64_t time) {
    return std::ranges::any_of(accountsOfSameDevice(call, call.player().id),
                               [&](int other) { return wonOn(call.player(other), dayOf(time)); });
}

// The win counts for the account's streak all the same. A day won before the last win, reported late or under a
// clock put back, leaves the last win where it is, and lengthens its run when it joins it.
void payForWin(Call& call, const Ladder& ladder, int64_t time) {
    Player& player = call.player();
    const Streak streak = streakAt(player, time);
    if (streak.won) return;
    if (!deviceWonDay(call, time)) player.grant(ladder[static_cast<size_t>(streak.rung(ladder))]);
    const int day = dayOf(time);
    const auto lastWin = player.number(LAST_WIN);
    if (!lastWin || dayOf(*lastWin) < day) {
        player.setNumber(TALLY, streak.tally + 1);
        player.setNumber(LAST_WIN, time);
    } else if (const int last = dayOf(*lastWin), tally = static_cast<int>(player.number(TALLY).value_or(1));
               day == last - tally) {
        player.setNumber(TALLY, tally + streak.tally + 1);
    }
    Days::comeOnce(player, WON, day);
}

} // namespace

void addDailyChallenge(Registry& registry) {
    const Value data = registry.readData("daily.json");
    Ladder ladder;
    for (const Value& rung : data["ladder"].items()) {
        ladder.push_back(makePrize(rung["item"].asInt(), rung["quantity"].asInt(), msg::Prize::DAILY));
    }

    registry.rounds[HoleKind::Daily] = [](Call&, int, int64_t time) { return dayOf(time); };
    registry.onSettings.add([data](Call& call, auto& reply) { describeHole(call, data["holes"], reply); });
    registry.onPlayerInfo.add([ladder](Call& call, auto& info) { describeLadder(call, ladder, info); });
    registry.onGameStart.add([](Call& call, Game& game) {
        if (game.kind() == HoleKind::Daily && !game.offline) call.player().setNumber(BEGUN, game.time);
    });
    registry.onGameEnd.add([ladder](Call& call, const Game& game, const msg::GameEnd& end, msg::GameEndReply&) {
        const bool won = end.met_objective() && (!end.has_met_challenge() || end.met_challenge());
        if (game.kind() == HoleKind::Daily && won) payForWin(call, ladder, dayTimeOf(call, game));
    });

    // The day as if it had not been played, on its own hole: the streak starts over and its prize is due again.
    registry.resets["resetDaily"].add([](Call& call) {
        call.db.run("DELETE FROM facts WHERE player = ? AND (name IN (?, ?, ?, ?) OR substr(name, 1, ?) = ?)",
                    call.player().id, LAST_WIN, TALLY, SHIFT, BEGUN, static_cast<int>(Days::prefixOf(WON).size()),
                    Days::prefixOf(WON));
        call.db.run("DELETE FROM results WHERE player = ? AND hole = ?", call.player().id, DAILY_HOLE);
    });
    registry.resets["setDailyHole"].add([size = data["holes"].size()](Call& call) {
        Player& player = call.player();
        player.setNumber(SHIFT, (player.number(SHIFT).value_or(0) + 1) % static_cast<int64_t>(size));
        call.db.run("DELETE FROM results WHERE player = ? AND hole = ?", player.id, DAILY_HOLE);
    });
}

} // namespace server
