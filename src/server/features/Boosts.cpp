// Buffs that players activate, the perks of the week, and what both do to lives.
#include "server/features/Boosts.h"

#include "messages/JsonRecords.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/player.pb.h"
#include "messages/proto/settings.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/features/Features.h"
#include "server/features/PlayerState.h"
#include "server/features/Results.h"

#include <fmt/format.h>

#include <algorithm>

namespace server {
namespace {

using msg::PerkBuff;

constexpr int64_t MINUTE_MS = 60 * 1000;
constexpr int64_t DAY_MS = 24 * 60 * MINUTE_MS;
constexpr int64_t WEEK_MS = 7 * DAY_MS;
// The epoch fell on a Thursday.
constexpr int64_t EPOCH_AFTER_MONDAY_MS = 3 * DAY_MS;
// The request has no id. Nobody means to restart a buff this soon, so a second request within this time is a retry.
constexpr int64_t RETRY_WINDOW_MS = 60 * 1000;

// It starts each week at midnight UTC.
struct WeeklyPerk {
    PerkBuff def;
    int weekday; // Monday is 0.
};
using Calendar = std::vector<WeeklyPerk>;

// One boost at work, whether a buff that the player started or a perk of the week. `def` is not
// owned: it points into the registry's catalog or into the calendar that was passed in, which has
// to outlive it.
struct Running {
    const PerkBuff* def;
    int64_t start;

    // The first moment at which the boost no longer holds. The duration counts minutes: 30 of them
    // end it 1,800,000 ms after its start.
    int64_t end() const { return start + def->duration() * MINUTE_MS; }
};

const PerkBuff* findBuff(const Call& call, int id) {
    const auto& buffs = call.registry.catalog.buffs.buff();
    const auto found = std::ranges::find(buffs, id, &PerkBuff::id);
    return found == buffs.end() ? nullptr : &*found;
}

// The player must be past the hole, not just at it: with a min_hole of 20, hole 20 is still locked
// and hole 21 is not. 0 means no lock.
bool isUnlocked(Call& call, int playerId, const PerkBuff& def) {
    return def.min_hole() == 0 || currentHole(call, playerId) > def.min_hole();
}

// The buffs that the player started, by the moment of each start: one that a damage left at no moment that the
// server's clock can give (before 1970, or in the year 3000), or of a buff that the game does not have, is set aside
// and removed, as one never started.
std::vector<std::pair<int, int64_t>> startsOf(Call& call, int playerId) {
    std::vector<std::pair<int, int64_t>> starts;
    std::vector<std::pair<int64_t, KeptRow>> damaged;
    for (auto row = call.db.query("SELECT rowid, buff, start FROM buffs WHERE player = ?", playerId);
         row.executeStep();) {
        KeptRow kept = readRow(row.statement(), {{"buff", Meaning::ID}, {"start", MOMENT}});
        if (kept.sound() && !findBuff(call, static_cast<int>(kept[0]))) {
            kept.fault = fmt::format("buff {}, which the game does not have", kept[0]);
        }
        if (kept.sound()) {
            starts.emplace_back(static_cast<int>(kept[0]), kept[1]);
        } else {
            damaged.emplace_back(row.getColumn(0).getInt64(), std::move(kept));
        }
    }
    // Removed only after the loop, so that no row is deleted while the query still steps through
    // the table.
    for (const auto& [rowId, kept] : damaged) {
        setAside(call, "buffs", rowId, playerId, kept.kept, fmt::format("a buff of player {}", playerId), kept.fault,
                 [rowId](Call& in) { in.db.run("DELETE FROM buffs WHERE rowid = ?", rowId); });
    }
    return starts;
}

// When the player last started that buff, if ever.
std::optional<int64_t> lastStart(Call& call, int playerId, int buffId) {
    // The table's key is player and buff, and a restart replaces the row, so there is one start to
    // find for a buff and earlier ones are forgotten.
    const std::vector<std::pair<int, int64_t>> starts = startsOf(call, playerId);
    const auto found =
        std::find_if(starts.rbegin(), starts.rend(), [buffId](const auto& one) { return one.first == buffId; });
    return found == starts.rend() ? std::nullopt : std::optional(found->second);
}

std::vector<Running> buffsAt(Call& call, int playerId, int64_t time) {
    std::vector<Running> buffs;
    for (const auto& [id, start] : startsOf(call, playerId)) {
        const Running buff{findBuff(call, id), start};
        // `def` has to be tested first, as end() reads through it. The start counts as running and
        // the end does not.
        if (buff.def && start <= time && time < buff.end()) buffs.push_back(buff);
    }
    return buffs;
}

// A player hears nothing of a perk that is still locked.
std::vector<Running> perksAt(Call& call, const Calendar& calendar, int playerId, int64_t time) {
    std::vector<Running> perks;
    for (const auto& [def, weekday] : calendar) {
        // The remainder is the time since the perk's weekday last began. At the epoch, a Thursday,
        // a Friday perk (4) gives 3 + 7 - 4 = 6 days, so it began six days before; a Thursday perk
        // (3) gives 7 % 7 = 0 and begins right then. The added week keeps the sum from going
        // negative late in the week, where % would put the start in the future.
        const Running perk{&def, time - (time + EPOCH_AFTER_MONDAY_MS + WEEK_MS - weekday * DAY_MS) % WEEK_MS};
        if (time < perk.end() && isUnlocked(call, playerId, def)) perks.push_back(perk);
    }
    return perks;
}

std::vector<const PerkBuff*> inForce(Call& call, const Calendar& calendar, int playerId, int type, int64_t time) {
    std::vector<const PerkBuff*> found;
    for (const auto& list : {buffsAt(call, playerId, time), perksAt(call, calendar, playerId, time)}) {
        for (const Running& boost : list) {
            // A buff may have been started while locked, since instant ones start without that
            // test; it has no effect until the player passes its hole. The hole is the one that
            // the player has reached now, even where `time` is earlier.
            if (boost.def->type() == type && isUnlocked(call, playerId, *boost.def)) found.push_back(boost.def);
        }
    }
    return found;
}

bool coversMapHole(const PerkBuff& def, int holeId) {
    const auto inRange = [&def](int number) {
        // A range that ends at 0 or less is no limit at all, whatever its beginning says.
        return def.restriction_to() <= 0 || (number >= def.restriction_from() && number <= def.restriction_to());
    };
    switch (def.restriction()) {
    case PerkBuff::TOURNAMENT_ONLY:
    case PerkBuff::DAILY_ONLY: return false;
    // Holes count from 1, hence the shift before the division: the hole numbered HOLES_PER_COURSE
    // is still in course 1, and the next one opens course 2.
    case PerkBuff::COURSE_RANGE: return inRange((holeId - 1) / HOLES_PER_COURSE + 1);
    case PerkBuff::HOLE_RANGE: return inRange(holeId);
    default: return true;
    }
}

// The value of a LIVES_REFRESH boost is in seconds for each life: 90 gives 90,000 ms.
int64_t lifePeriodOf(const PerkBuff& def) {
    return static_cast<int64_t>(def.value() * 1000);
}

void start(Call& call, Player& player, const PerkBuff& def) {
    // The lives that are due so far came at the old pace.
    player.lives(call.now);
    // A restart does not add to the time left: a buff of 30 minutes started again after 10 ends 40
    // minutes after its first start, not 60.
    call.db.run("REPLACE INTO buffs VALUES (?, ?, ?)", player.id, def.id(), call.now);
    if (def.type() == PerkBuff::LIVES_REFRESH && isUnlocked(call, player.id, def))
        player.hastenNextLife(call.now + lifePeriodOf(def));
}

template <class Record>
void setTimes(Record& record, const Running& boost, int64_t now) {
    record.set_start_date(static_cast<double>(boost.start));
    record.set_time_remaining(static_cast<double>(boost.end() - now));
}

void listBuffs(Call& call, msg::PlayerInfo& info) {
    for (const Running& buff : buffsAt(call, call.player().id, call.now)) {
        msg::ActiveBuff& record = *info.add_active_buffs();
        record.set_id(buff.def->id());
        setTimes(record, buff, call.now);
    }
}

template <class Reply>
void listPerks(Call& call, const Calendar& calendar, Reply& reply) {
    // Locks are judged by the player's hole, so without a player the reply carries no perks.
    if (!call.hasPlayer()) return;
    for (const Running& perk : perksAt(call, calendar, call.player().id, call.now)) {
        msg::ActivePerk& record = *reply.add_perks();
        *record.mutable_perk() = *perk.def;
        setTimes(record, perk, call.now);
    }
}

msg::ActivateBuffReply activateBuff(Call& call, const msg::ActivateBuff& request) {
    Player& player = call.player();
    const PerkBuff* def = findBuff(call, request.buff_id());
    const std::optional<int64_t> last = lastStart(call, player.id, request.buff_id());
    const bool retry = last && call.now - *last < RETRY_WINDOW_MS;
    // The item is spent last, once nothing else can refuse the start. A retry 45 seconds after the
    // start spends nothing; a request at 60 seconds or later spends another item.
    const bool started = !retry && def && isUnlocked(call, player.id, *def) && player.useItem(def->id());
    if (started) start(call, player, *def);

    msg::ActivateBuffReply reply;
    *reply.mutable_updated_player_info() = playerInfo(call);
    // The player info was built after the start, so listBuffs has already put the new buff in it.
    // A retry is answered like the first request, while a refusal leaves activated_buff unset.
    for (const msg::ActiveBuff& buff : reply.updated_player_info().active_buffs()) {
        if ((started || retry) && buff.id() == request.buff_id()) *reply.mutable_activated_buff() = buff;
    }
    return reply;
}

// False leaves the item untouched here, as it is no instant buff. However many come at once, the
// buff starts a single time.
bool startInstantBuff(Call& call, Player& player, int itemId, int /*count*/) {
    const PerkBuff* def = findBuff(call, itemId);
    if (!def || !def->instant()) return false;
    start(call, player, *def);
    return true;
}

Calendar readCalendar(const Registry& registry) {
    Calendar calendar;
    const Value file = registry.readData("perks.json");
    for (const Value& entry : file["weekly"].items()) {
        // The perk is read straight into the element just added, so the entry must be in the
        // calendar first.
        calendar.push_back({{}, entry["weekday"].asInt()});
        msg::fromValue(entry["perk"], calendar.back().def);
    }
    return calendar;
}

void addLifeRules(Registry& registry, const Calendar& calendar) {
    // The rule found here is kept as `plain` and wrapped, so it must be set before this runs;
    // calling registry.lifePeriod inside would call this same function without end.
    registry.lifePeriod = [calendar, plain = registry.lifePeriod](Call& call, int playerId, int64_t time) {
        int64_t period = plain(call, playerId, time);
        for (const PerkBuff* def : inForce(call, calendar, playerId, PerkBuff::LIVES_REFRESH, time))
            period = std::min(period, lifePeriodOf(*def));
        return period;
    };
    registry.needsLife = [calendar](Call& call, const Game& game) {
        // Judged at the game's own time, so a game reported after its boost ran out still costs no
        // life.
        return std::ranges::none_of(inForce(call, calendar, call.player().id, PerkBuff::NO_LIVES, game.time),
                                    [&game](const PerkBuff* def) { return coversMapHole(*def, game.holeId); });
    };
}

} // namespace

double buffFactor(Call& call, int playerId, int type) {
    double factor = 1;
    // The empty calendar leaves out the perks of the week: only buffs that the player started
    // count. The largest value wins rather than the product, so 1.5 and 2 give 2, and a value
    // below 1 changes nothing.
    for (const PerkBuff* def : inForce(call, {}, playerId, type, call.now))
        factor = std::max<double>(factor, def->value());
    return factor;
}

void addBoosts(Registry& registry) {
    // Read once; each handler below keeps its own copy, which the pointers in its lists of perks
    // rely on.
    const Calendar calendar = readCalendar(registry);
    // A row outlives its buff, as games and lives may be reported late.
    registry.addTables(
        "CREATE TABLE IF NOT EXISTS buffs (player INTEGER, buff INTEGER, start INTEGER, PRIMARY KEY (player, buff))");
    addLifeRules(registry, calendar);
    registry.itemTakers.emplace_back(startInstantBuff);

    registry.onPlayerInfo.add(listBuffs);
    registry.resets["resetAccount"].add(
        [](Call& call) { call.db.run("DELETE FROM buffs WHERE player = ?", call.player().id); });
    registry.onSettings.add([calendar](Call& call, auto& reply) { listPerks(call, calendar, reply); });
    registry.onGameEnd.add(
        [calendar](Call& call, const Game&, const msg::GameEnd&, auto& reply) { listPerks(call, calendar, reply); });

    registry.handle<msg::ActivateBuff>(activateBuff);
    registry.handle<msg::GetActivePerks>([calendar](Call& call, const msg::GetActivePerks&) {
        msg::GetActivePerksReply reply;
        listPerks(call, calendar, reply);
        return reply;
    });
    const auto getBuffData = [](Call& call, const msg::GetBuffData&) {
        msg::GetBuffDataReply reply;
        *reply.mutable_buffs() = call.registry.catalog.buffs;
        return reply;
    };
    // The catalog's buffs are the same for everybody, so the answer needs no player.
    registry.handle<msg::GetBuffData>(getBuffData, Access::Anyone);
}

} // namespace server
