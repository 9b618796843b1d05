// Starting and ending games, online or afterwards, so that each counts once.
//
// A game has no id on the wire, and a retry has a new message number. But the client never changes a report once it
// is made, so a repeat is known by its bytes and by the state of the game that it would belong to.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Digest.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/Codec.h"
#include "messages/ScoreChecksum.h"
#include "messages/proto/play.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/features/Features.h"
#include "server/features/HoleLimits.h"
#include "server/features/Losses.h"
#include "server/features/PlayerState.h"
#include "server/features/Results.h"
#include "server/features/Spending.h"

namespace server {
namespace {

using GameSession = msg::SyncOfflinePlay::GameSession;

constexpr int MOST_STARS_ON_A_MAP_HOLE = 3;
// The power-ups that take the last card back, and that change a card into a bonus card.
constexpr int RUDORODA = 1002;
constexpr int CARD_CHANGER = 1011;
// The client sends the stored games in batches of this many at most.
constexpr int MOST_OFFLINE_GAMES = 50;
// Products bought with tokens between two reports, each with taps of its own in a store: more than any player makes.
constexpr int MOST_TOKEN_PURCHASES = 100;
// And in all the games of one sync, which each report only what was bought since the one before.
constexpr int MOST_TOKEN_PURCHASES_A_SYNC = 2 * MOST_TOKEN_PURCHASES;
// No hole can be won in less. Two wins that end closer together were not both played.
constexpr int64_t QUICKEST_WIN_MS = 10'000;
constexpr int64_t LATEST_TIME = int64_t{1} << 50; // Milliseconds: some 35000 years.
// Whatever times a device gives its wins, they were played no faster than one a hole's time of the server's clock,
// but for those that it kept while away: as many as it stores, which the game's settings say.
constexpr int STORED_GAMES = 256;
// The server's time up to which the wins played on devices have used it up.
constexpr const char* WIN_CLOCK = "games.winClock";
// The server's time of the last win played online.
constexpr const char* LAST_ONLINE_WIN = "games.lastOnlineWin";
// The digest of the last end refused as a win that came too soon, so that a repeat of it, online or in a sync after
// an answer that was lost, is refused as the first was and pays nothing twice.
constexpr const char* REFUSED_WIN = "games.refusedWin";

// While a sync is credited, the digests of its reports by their place: each game's are asked for again and again.
thread_local std::unordered_map<const msg::Message*, std::string>* knownDigests = nullptr;

std::string digestOf(const msg::Message& report) {
    if (!knownDigests) return Digest::sha256Hex(msg::encode(report));
    const auto [known, isNew] = knownDigests->try_emplace(&report);
    if (isNew) known->second = Digest::sha256Hex(msg::encode(report));
    return known->second;
}

// For the length of a request whose reports stay as they are.
class DigestsKept {
public:
    DigestsKept() { knownDigests = &_digests; }
    ~DigestsKept() { knownDigests = nullptr; }
    DigestsKept(const DigestsKept&) = delete;
    DigestsKept& operator=(const DigestsKept&) = delete;

private:
    std::unordered_map<const msg::Message*, std::string> _digests;
};

// The holes that the game has: those of the map, the tournaments' and the daily hole.
constexpr Meaning::Range HOLES = {1, DAILY_HOLE};
// A player's id, which is its account's.
constexpr Meaning::Range PLAYER = {1, Meaning::INT_MOST};

bool isHole(int holeId) {
    return HOLES.holds(holeId);
}

// A bought unit acts on a card of the hole or on its pile, so that no report lists more units than one play of the
// hole deals cards.
bool isWithinBounds(const HoleLimits& limits, int holeId, const msg::GameStart& start) {
    const int most = limits.mostCards(holeId);
    return start.items_used_size() <= most && start.items_purchased_size() <= most &&
           start.purchases_size() <= MOST_TOKEN_PURCHASES;
}

bool isWithinBounds(const HoleLimits& limits, const msg::GameEnd& end) {
    const int most = limits.mostCards(end.hole_id());
    const msg::GameStats& stats = end.stats();
    const bool countsFit = std::ranges::all_of(
        std::initializer_list<int>{stats.clubs_cleared(), stats.hearts_cleared(), stats.spades_cleared(),
                                   stats.diamonds_cleared(), stats.cards_cleared(), stats.sand_hazards_cleared(),
                                   stats.water_hazards_cleared(), stats.roughs_cleared(), stats.crabgrass_cleared(),
                                   stats.flawless_entered(), stats.vave_entered(), stats.pelmo_entered(),
                                   stats.highest_streak(), end.drive()},
        [most](int count) { return count >= 0 && count <= most; });
    const bool usesFit = stats.powerups_used_size() <= most &&
                         std::ranges::all_of(stats.powerups_used(), [most](const msg::InventoryItem& item) {
                             return item.quantity() >= 0 && item.quantity() <= most;
                         });
    return countsFit && usesFit && end.items_purchased_size() <= most && end.powerups_size() <= most &&
           end.purchases_size() <= MOST_TOKEN_PURCHASES;
}

// Power-ups that can add to a game's points: a card taken back and played again, a card changed into a bonus card.
// The game lists the card changer among the power-ups used never, only among the bought units that the hole used.
HoleLimits::Uses usesOf(const msg::GameEnd& end) {
    int64_t undos = 0;
    int64_t listed = 0;
    for (const msg::InventoryItem& item : end.stats().powerups_used()) {
        if (item.item_id() == RUDORODA) undos += std::max(item.quantity(), 0);
        if (item.item_id() == CARD_CHANGER) listed += std::max(item.quantity(), 0);
    }
    const int64_t changes = std::max<int64_t>(listed, std::ranges::count(end.items_purchased(), CARD_CHANGER));
    const auto fit = [](int64_t count) { return static_cast<int>(std::min<int64_t>(count, INT32_MAX)); };
    return {.undos = fit(undos), .changes = fit(changes)};
}

// What the hole can give: no more points than its cards make, and no more stars than those points earn.
bool isCredible(const HoleLimits& limits, const msg::GameEnd& end) {
    if (!isHole(end.hole_id()) || end.score() < 0 || end.stars() < 0) return false;
    const bool tooManyStars =
        kindOfHole(end.hole_id()) == HoleKind::Progression &&
        end.stars() > std::min(MOST_STARS_ON_A_MAP_HOLE, limits.mostStars(end.hole_id(), end.score()));
    return !tooManyStars && end.score() <= limits.greatestScore(end.hole_id(), usesOf(end)) &&
           msg::hasValidChecksum(end, end.score()) && isWithinBounds(limits, end);
}

// A hole of the map counts once the player has come that far, and its star gate is open.
bool isUnlocked(Call& call, int holeId) {
    return kindOfHole(holeId) != HoleKind::Progression || holeId <= furthestOpenHole(call, call.player().id);
}

Refusal cannotPay() {
    return {msg::ErrorReply::NO_LIVES, "There are not enough lives or tickets for this hole."};
}

// A game that a damage left beyond what its numbers mean is set aside and removed, as a game whose start never
// arrived: the client sends it again, start and all, with its offline games.
const std::vector<Field> GAME = {
    {"hole", HOLES}, {"refused", {0, 1}}, {"lives_left", Meaning::LIVES}, {"ended", MOMENT}};

std::optional<Game> loadGame(Call& call, int64_t id, int64_t time) {
    auto row = call.db.query("SELECT player, hole, refused, lives_left, ended FROM games WHERE id = ?", id);
    if (!row.executeStep()) return std::nullopt;
    const KeptRow kept = readRow(row.statement(), GAME);
    if (!kept.sound()) {
        // Every caller finds the game among the player's own, by `player = ?`, so its player is that sound id; read by
        // its range all the same, so that no caller to come files it under another player, read in 32 bits.
        const auto player = static_cast<int>(wholeWithin(row.getColumn(0), PLAYER).value_or(0));
        setAside(call, "games", id, player, kept.kept,
                 fmt::format("game {} of player {}", id, textOf(row.getColumn(0))), kept.fault,
                 [id](Call& in) { in.db.run("DELETE FROM games WHERE id = ?", id); });
        return std::nullopt;
    }
    Game game{.id = id, .holeId = static_cast<int>(kept[0]), .time = time, .refused = kept[1] != 0};
    if (!row.isColumnNull("lives_left")) game.livesLeft = static_cast<int>(kept[2]);
    return game;
}

void insertGame(Call& call, Game& game, const msg::GameStart& start) {
    game.id = call.db.insert(
        "INSERT INTO games (player, hole, start_digest, start_number, refused, lives_left) VALUES (?, ?, ?, ?, ?, ?)",
        call.player().id, game.holeId, digestOf(start), call.messageNumber, game.refused, game.livesLeft);
}

void begin(Call& call, Game& game, const msg::GameStart& start) {
    applySpending(call, start, game.time);
    call.registry.onGameStart(call, game);
    insertGame(call, game, start);
}

// A game that pays nothing still counts its result, and so the holes that it opens.
msg::GameEndReply finish(Call& call, Game game, const msg::GameEnd& end, bool pays = true) {
    const int playerId = call.player().id;
    applySpending(call, end, game.time);

    const Result before = bestResult(call, playerId, game.holeId, game.time);
    game.starsBefore = before.stars;
    if (end.record_score()) recordResult(call, playerId, game.holeId, {end.score(), end.stars()}, game.time);
    applyHeldPurchases(call, game.time);

    msg::GameEndReply reply;
    reply.set_new_high_score(end.stars() > 0 && end.score() > before.score);
    if (pays) call.registry.onGameEnd(call, game, end, reply);
    call.db.run("UPDATE games SET end_digest = ?, ended = ?, reply = ? WHERE id = ?", digestOf(end), game.time,
                Blob{msg::encode(reply)}, game.id);
    return reply;
}

// Sets aside each game that the statement finds, which a damage left beyond what it means, as its reading does.
template <class... Values>
void setAsideGames(Call& call, const char* sql, const Values&... values) {
    std::vector<int64_t> ids;
    for (auto row = call.db.query(sql, values...); row.executeStep();) ids.push_back(row.getColumn(0).getInt64());
    for (const int64_t id : ids) loadGame(call, id, call.now);
}

// A client plays one game at a time, and keeps at most so many offline, any of whose starts may have arrived: so
// a player's starts that have not ended beyond those, and the one begun now, are no game that a client will still end
// or sync. The oldest go. A game refused for want of a life was not played, and is kept only so that a repeat of its
// reports is known, as the client may repeat those of its last game alone: of them, the last stays beside the one
// begun now.
void forgetUnendedStarts(Call& call, const HoleLimits& limits) {
    // Of those that they count, a game that a damage left beyond what it means counts for nothing: it is set aside.
    static const std::string unsound = fmt::format("SELECT id FROM games WHERE player = ? AND session_digest IS NULL "
                                                   "AND (end_digest IS NULL OR refused) AND NOT {}",
                                                   soundRow(GAME));
    setAsideGames(call, unsound.c_str(), call.player().id);
    const int64_t kept = std::max(limits.setting("MaxOfflineGamesStored", STORED_GAMES), 0.0);
    call.db.run(R"(DELETE FROM games WHERE id IN (
                       SELECT id FROM games WHERE player = ? AND end_digest IS NULL AND session_digest IS NULL
                       ORDER BY id DESC LIMIT -1 OFFSET ?))",
                call.player().id, kept);
    call.db.run(R"(DELETE FROM games WHERE id IN (
                       SELECT id FROM games WHERE player = ? AND refused AND session_digest IS NULL
                       ORDER BY id DESC LIMIT -1 OFFSET 1))",
                call.player().id);
}

msg::MessagePtr startGame(Call& call, const HoleLimits& limits, const msg::GameStart& start) {
    if (!isHole(start.hole_id())) throw Refusal(msg::ErrorReply::INVALID_DATA, "There is no such hole.");
    if (!isWithinBounds(limits, start.hole_id(), start)) {
        throw Refusal(msg::ErrorReply::INVALID_DATA, "The start lists more than a game can use.");
    }
    const auto repeated = call.db.number(R"(
        SELECT id FROM games WHERE id = (SELECT max(id) FROM games WHERE player = ?)
        AND start_digest = ? AND end_digest IS NULL AND start_number IS NOT NULL)",
                                         call.player().id, digestOf(start));

    Game game{.holeId = start.hole_id(), .time = call.now};
    if (const std::optional<Game> kept = repeated ? loadGame(call, *repeated, call.now) : std::nullopt) {
        game = *kept;
    } else {
        forgetUnendedStarts(call, limits);
        begin(call, game, start);
        // Checked once its purchases are in, as one of them may open the course.
        if (!isUnlocked(call, start.hole_id())) throw Refusal(msg::ErrorReply::CHEAT, "This hole is not open yet.");
    }
    // Not thrown: the client does not report this start's purchases again.
    if (game.refused) return cannotPay().reply();
    return std::make_shared<msg::GameStartReply>();
}

Refusal wonTooSoon() {
    return {msg::ErrorReply::CHEAT, "The hole was won sooner than it can be played."};
}

// The daily hole and the tournament's pay for the objective met, whatever stars the device reports.
bool isWin(const msg::GameEnd& end) {
    return end.stars() > 0 || end.met_objective();
}

// A client plays one hole at a time, so a win that it ends online began after the last one ended, and took a hole's
// time since: one that comes sooner was not played. A time before the last, of a clock set back, holds nothing up.
bool isPlayedOnline(Call& call) {
    if (call.registry.options.instantWins) return true;
    Player& player = call.player();
    const int64_t last = player.number(LAST_ONLINE_WIN).value_or(0);
    if (call.now >= last && call.now - last < QUICKEST_WIN_MS) return false;
    player.setNumber(LAST_ONLINE_WIN, call.now);
    return true;
}

msg::MessagePtr endGame(Call& call, const HoleLimits& limits, const msg::GameEnd& end) {
    if (!isCredible(limits, end) || !isUnlocked(call, end.hole_id())) {
        throw Refusal(msg::ErrorReply::CHEAT, "The result was not accepted.");
    }
    const std::string digest = digestOf(end);
    if (call.player().text(REFUSED_WIN) == digest) return wonTooSoon().reply();
    const auto id = call.db.number(R"(
        SELECT max(id) FROM games WHERE player = ? AND hole = ?
        AND (end_digest = ? OR end_digest IS NULL AND start_number IS NOT NULL))",
                                   call.player().id, end.hole_id(), digest);
    const std::optional<Game> kept = id ? loadGame(call, *id, call.now) : std::nullopt;
    // The client keeps the game and sends it with the offline games, start included.
    if (!id || !kept) throw Refusal(msg::ErrorReply::INVALID_DATA, "The start of this game has not arrived.");
    const Game& game = *kept;
    const std::optional<std::string> earlier =
        call.db.text("SELECT coalesce(reply, '') FROM games WHERE id = ? AND end_digest IS NOT NULL", *id);
    if (game.refused) {
        if (!earlier) applySpending(call, end, call.now);
        call.db.run("UPDATE games SET end_digest = ? WHERE id = ?", digest, *id);
        return cannotPay().reply();
    }
    // Its start goes too, so that such games leave nothing behind however many come. What the end bought and used
    // stands on its own: the game no longer keeps it to send, and learns the wallet from the server after a refusal.
    if (!earlier && isWin(end) && !isPlayedOnline(call)) {
        applySpending(call, end, call.now);
        call.db.run("DELETE FROM games WHERE id = ?", *id);
        call.player().setText(REFUSED_WIN, digest);
        return wonTooSoon().reply();
    }
    // A repeat is answered as the first end was, or, where that answer cannot be read, with the player as the server
    // holds them now: what the end paid stays paid once.
    auto reply = std::make_shared<msg::GameEndReply>();
    if (!earlier) {
        *reply = finish(call, game, end);
    } else {
        readKeptReply(call, *earlier, *reply, fmt::format("game {} of player {}", *id, call.player().id));
    }
    *reply->mutable_player_info() = playerInfo(call);
    return reply;
}

int64_t timeOf(const Call& call, const GameSession& session) {
    if (!std::isfinite(session.timestamp())) return call.now;
    return static_cast<int64_t>(std::clamp(session.timestamp(), 0.0, static_cast<double>(call.now)));
}

// The device took the hole's life at its first move, and its refill runs from then. It is no earlier than the end
// of the player's game before, so that the time between holes brings no refill, and no later than its own end.
int64_t startOf(Call& call, const GameSession& session, int64_t ended) {
    if (!session.has_started() || !std::isfinite(session.started())) return ended;
    // Of the games that a damage left within what they mean: the others are set aside.
    static const std::string last =
        fmt::format("SELECT max(CASE WHEN {0} THEN ended END), max(NOT {0}) FROM games WHERE player = ? AND ended <= ?",
                    soundRow(GAME));
    int64_t previous = 0;
    bool damaged = false;
    {
        auto row = call.db.query(last.c_str(), call.player().id, ended);
        row.executeStep();
        previous = row.getColumn(0).getInt64();
        damaged = row.getColumn(1).getInt() != 0;
    }
    if (damaged) {
        static const std::string unsound =
            fmt::format("SELECT id FROM games WHERE player = ? AND ended <= ? AND NOT {}", soundRow(GAME));
        setAsideGames(call, unsound.c_str(), call.player().id, ended);
    }
    return std::clamp(static_cast<int64_t>(std::clamp(session.started(), 0.0, static_cast<double>(ended))), previous,
                      ended);
}

// Its start, or both its reports, may have arrived online without the client hearing of it.
msg::GameEndReply creditOfflineGame(Call& call, const GameSession& session) {
    const int playerId = call.player().id;
    const std::string digest = digestOf(session);
    if (call.db.number("SELECT id FROM games WHERE player = ? AND session_digest = ?", playerId, digest)) return {};
    auto known = call.db.number(R"(
        SELECT max(id) FROM games WHERE player = ? AND hole = ? AND start_digest = ? AND session_digest IS NULL
        AND (end_digest IS NULL OR end_digest = ?))",
                                playerId, session.end().hole_id(), digestOf(session.start()), digestOf(session.end()));

    const int64_t ended = timeOf(call, session);
    Game game{.holeId = session.end().hole_id(), .time = ended};
    if (const std::optional<Game> kept = known ? loadGame(call, *known, ended) : std::nullopt) {
        game = *kept;
    } else {
        known.reset();
    }
    game.offline = true;
    // One without a version was rebuilt from the device's results: whatever it cost was paid long ago, and so was
    // what it earned, unless the server lost it since. It brings back the result, which opens the holes after it.
    const bool rebuilt = !known && !session.start().has_version();
    if (!known && !rebuilt) {
        game.time = startOf(call, session, ended);
        begin(call, game, session.start());
        game.time = ended;
    } else if (rebuilt) {
        insertGame(call, game, session.start());
    }
    call.db.run("UPDATE games SET session_digest = ? WHERE id = ?", digest, game.id);
    if (call.db.number("SELECT id FROM games WHERE id = ? AND end_digest IS NOT NULL", game.id)) return {};
    // A server that takes the developer console's commands gives tokens to whoever asks, and pays such games too,
    // so that a developer's device can come to a hole with what the holes before it earned.
    const bool pays = !rebuilt || call.registry.options.debugCommands || mayHaveLostResults(call, playerId);
    return finish(call, game, session.end(), pays);
}

// A win played on the device ends at least the time of a hole after any other game of the player played offline.
// One that the device rebuilt from its results carries the time when it did so, and is not held to that. The time is
// the device's own, which a clock that has been set back may put anywhere about the server's: so it is held against
// the times of other offline games, not against the server's times of games played online.
bool isTooSoon(Call& call, const GameSession& session, std::vector<int64_t>& wins) {
    if (!session.start().has_version() || !isWin(session.end())) return false;
    // Bounded, so that the arithmetic below cannot overflow.
    const int64_t time = std::isfinite(session.timestamp())
                             ? std::clamp(toInt64(session.timestamp()), int64_t{0}, LATEST_TIME)
                             : call.now;
    const bool nearAnother =
        std::ranges::any_of(wins, [time](int64_t win) { return std::abs(win - time) < QUICKEST_WIN_MS; });
    // Of the other games, only those that a damage left within what they mean: the others are set aside.
    static const std::string near = fmt::format(R"(
        SELECT id, {} FROM games WHERE player = ? AND ended > ? AND ended <= ?
        AND session_digest IS NOT NULL AND session_digest != ? AND coalesce(end_digest, '') != ?)",
                                                soundRow(GAME));
    bool others = false;
    std::vector<int64_t> damaged;
    for (auto row = call.db.query(near.c_str(), call.player().id, time - QUICKEST_WIN_MS, time, digestOf(session),
                                  digestOf(session.end()));
         row.executeStep();) {
        if (row.getColumn(1).getInt() != 0) {
            others = true;
        } else {
            damaged.push_back(row.getColumn(0).getInt64());
        }
    }
    for (const int64_t id : damaged) loadGame(call, id, call.now);
    if (nearAnother || others) return true;
    wins.push_back(time);
    return false;
}

// A win skipped as too soon was not played, but what its reports bought and used stands on its own: the device has
// taken it from what it keeps to send, and drops the game with the batch's answer. It is kept once, by the session,
// with no end and no time, so that the game counts towards nothing and the batch sent again pays nothing twice.
void keepSpendingOfSkipped(Call& call, const GameSession& session) {
    const std::string digest = digestOf(session);
    if (call.db.number("SELECT id FROM games WHERE player = ? AND session_digest = ?", call.player().id, digest)) {
        return;
    }
    const int64_t ended = timeOf(call, session);
    applySpending(call, session.start(), startOf(call, session, ended));
    applySpending(call, session.end(), ended);
    call.db.insert("INSERT INTO games (player, hole, start_digest, refused, session_digest) VALUES (?, ?, ?, 0, ?)",
                   call.player().id, session.end().hole_id(), digestOf(session.start()), digest);
}

bool isNewPlayedWin(Call& call, const GameSession& session) {
    if (!session.start().has_version() || !isWin(session.end())) return false;
    return !call.db.number("SELECT id FROM games WHERE player = ? AND (session_digest = ? OR end_digest = ?)",
                           call.player().id, digestOf(session), digestOf(session.end()));
}

// Takes a hole's time of the server's clock for a win, unless the wins before have used it up.
bool takeTimeForWin(Call& call, const HoleLimits& limits) {
    Player& player = call.player();
    const int64_t stored = std::max(limits.setting("MaxOfflineGamesStored", STORED_GAMES), 0.0);
    const int64_t clock = std::max(player.number(WIN_CLOCK).value_or(0), call.now - stored * QUICKEST_WIN_MS);
    if (clock + QUICKEST_WIN_MS > call.now) return false;
    player.setNumber(WIN_CLOCK, clock + QUICKEST_WIN_MS);
    return true;
}

msg::MessagePtr syncOfflinePlay(Call& call, const HoleLimits& limits, const msg::SyncOfflinePlay& request) {
    if (request.offline_games_size() > MOST_OFFLINE_GAMES) {
        throw Refusal(msg::ErrorReply::INVALID_DATA, fmt::format("A sync brings at most {} games, not {}.",
                                                                 MOST_OFFLINE_GAMES, request.offline_games_size()));
    }
    const DigestsKept digests;
    const int playerId = call.player().id;
    int reached = furthestOpenHole(call, playerId);
    // A hole may come before the games that lead to it, as when the device has rebuilt those from its results: such
    // a game waits, by hole, until the games credited before it have reached its hole.
    std::multimap<int, const GameSession*> ahead;
    int tokens = 0;
    int heldBack = 0;
    std::vector<int64_t> wins;
    const std::optional<std::string> refusedWin = call.player().text(REFUSED_WIN);
    const auto credit = [&](const GameSession& session) {
        if (refusedWin == digestOf(session.end())) {
            Log::info("Server skipped an offline game whose win it had refused online");
            return;
        }
        if (isTooSoon(call, session, wins)) {
            keepSpendingOfSkipped(call, session);
            Log::info("Server skipped an offline win that came too soon after another game");
            return;
        }
        if (isNewPlayedWin(call, session) && !takeTimeForWin(call, limits)) {
            ++heldBack;
            return;
        }
        const msg::GameEndReply credited = creditOfflineGame(call, session);
        for (const int granted : credited.tokens_granted()) tokens += granted;
        if (session.end().stars() > 0 || session.start().purchases_size() + session.end().purchases_size() > 0)
            reached = furthestOpenHole(call, playerId);
    };
    int purchases = 0;
    for (const GameSession& session : request.offline_games()) {
        // Refusing the batch would hold up the good games in it for ever.
        if (!session.has_start() || session.start().hole_id() != session.end().hole_id() ||
            !isCredible(limits, session.end()) || !isWithinBounds(limits, session.end().hole_id(), session.start()) ||
            !msg::absentField(session).empty()) {
            Log::info("Server skipped an offline game that is not credible");
            continue;
        }
        purchases += session.start().purchases_size() + session.end().purchases_size();
        if (purchases > MOST_TOKEN_PURCHASES_A_SYNC) {
            Log::info("Server skipped an offline game past the purchases that one sync may bring");
            continue;
        }
        const int holeId = session.end().hole_id();
        if (kindOfHole(holeId) == HoleKind::Progression && holeId > reached) {
            ahead.emplace(holeId, &session);
            continue;
        }
        credit(session);
        while (!ahead.empty() && ahead.begin()->first <= reached) {
            const GameSession* next = ahead.begin()->second;
            ahead.erase(ahead.begin());
            credit(*next);
        }
    }
    // The client keeps a batch that is refused, and sends it again: what was credited is known by then.
    if (heldBack > 0) {
        return Refusal(msg::ErrorReply::TOO_SOON,
                       heldBack == 1
                           ? std::string("1 win came faster than it can be played; it counts later.")
                           : fmt::format("{} wins came faster than they can be played; they count later.", heldBack))
            .reply();
    }
    if (!ahead.empty()) {
        Log::info("Server skipped " +
                  Text::counted(std::ssize(ahead), "offline game of a hole", "offline games of holes") +
                  " not reached");
    }
    auto reply = std::make_shared<msg::SyncOfflinePlayReply>();
    reply->set_new_tokens(tokens);
    *reply->mutable_player_progress() = progressOf(call, playerId);
    *reply->mutable_player_info() = playerInfoWithoutNews(call);
    return reply;
}

// Message numbers that start over mean that the game was restarted. A hole that it was closed on is lost, and
// starting that hole again is a new game.
void forgetInterruptedGames(Call& call) {
    call.db.run("UPDATE games SET start_number = NULL WHERE player = ? AND end_digest IS NULL AND start_number >= ?",
                call.player().id, call.messageNumber);
}

} // namespace

void addGames(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS games (
            id INTEGER PRIMARY KEY, player INTEGER NOT NULL, hole INTEGER NOT NULL, start_digest TEXT NOT NULL,
            start_number INTEGER, refused INTEGER NOT NULL, lives_left INTEGER, end_digest TEXT, ended INTEGER,
            reply BLOB, session_digest TEXT);
        CREATE INDEX IF NOT EXISTS games_by_player ON games (player, hole);
        CREATE INDEX IF NOT EXISTS games_by_session ON games (player, session_digest);
        CREATE INDEX IF NOT EXISTS games_by_end ON games (player, end_digest);
        CREATE INDEX IF NOT EXISTS games_by_time ON games (player, ended))");

    const auto limits = std::make_shared<const HoleLimits>(registry);
    // The first game of a hole would otherwise read its layouts in its request.
    registry.ahead.emplace_back([limits, &registry](const std::function<bool()>& stopping) {
        for (const Value& hole : registry.readData("../holes/hole_layouts.json")["holes"].items()) {
            if (stopping()) return;
            limits->greatestScore(hole["id"].asInt());
        }
    });
    registry.unlockStars = [limits](int holeId) { return limits->unlockStars(holeId); };
    registry.handle<msg::GameStart>(
        [limits](Call& call, const msg::GameStart& start) { return startGame(call, *limits, start); });
    registry.resets["resetProgress"].add(
        [](Call& call) { call.db.run("DELETE FROM games WHERE player = ?", call.player().id); });
    registry.handle<msg::GameEnd>(
        [limits](Call& call, const msg::GameEnd& end) { return endGame(call, *limits, end); });
    registry.handle<msg::SyncOfflinePlay>(
        [limits](Call& call, const msg::SyncOfflinePlay& sync) { return syncOfflinePlay(call, *limits, sync); });
    registry.onSignIn.add(forgetInterruptedGames);
}

} // namespace server
