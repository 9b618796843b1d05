// Keeping results, and the high scores of a hole.
#include "server/features/Results.h"

#include <algorithm>

#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"

namespace server {
namespace {

constexpr int HIGH_SCORES_LISTED = 5;

int roundOf(Call& call, int holeId, int64_t time) {
    const auto rule = call.registry.rounds.find(kindOfHole(holeId));
    return rule == call.registry.rounds.end() ? 0 : rule->second(call, holeId, time);
}

// Guests have no name to be listed by, so they take no place from others.
msg::GetHighScoresReply getHighScores(Call& call, const msg::GetHighScores& request) {
    const int playerId = call.player().id;
    msg::GetHighScoresReply reply;
    reply.set_hole_id(request.hole_id());
    auto row = call.db.query(R"(SELECT player, score FROM results
                                JOIN accounts ON accounts.id = player JOIN users ON users.id = user
                                WHERE hole = ? AND round = ? AND score > 0 AND (NOT guest OR player = ?)
                                ORDER BY score DESC, player)",
                             request.hole_id(), roundOf(call, request.hole_id(), call.now), playerId);
    for (int rank = 1; row.executeStep(); ++rank) {
        const int holder = row.getColumn(0).getInt();
        const int score = row.getColumn(1).getInt();
        if (holder == playerId) {
            reply.set_player_rank(rank);
            reply.set_player_score(score);
        }
        if (rank > HIGH_SCORES_LISTED) continue;
        reply.add_scores(score);
        *reply.add_users() = publicId(call, holder);
    }
    return reply;
}

} // namespace

Result bestResult(Call& call, int playerId, int holeId, int64_t time) {
    auto row = call.db.query("SELECT score, stars FROM results WHERE player = ? AND hole = ? AND round = ?", playerId,
                             holeId, roundOf(call, holeId, time));
    return row.executeStep() ? Result{row.getColumn(0).getInt(), row.getColumn(1).getInt()} : Result{};
}

void recordResult(Call& call, int playerId, int holeId, Result result, int64_t time) {
    Result best = bestResult(call, playerId, holeId, time);
    if (result.stars == 0 && best.stars > 0) return;
    const bool isFirstWin = result.stars > 0 && best.stars == 0;
    best = {isFirstWin ? result.score : std::max(best.score, result.score), std::max(best.stars, result.stars)};
    call.db.run("REPLACE INTO results VALUES (?, ?, ?, ?, ?)", playerId, holeId, roundOf(call, holeId, time),
                best.score, best.stars);
}

msg::PlayerProgress progressOf(Call& call, int playerId) {
    msg::PlayerProgress progress;
    // With max(), SQLite takes the other columns from the same row: that of the latest round.
    for (auto row = call.db.query(
             "SELECT hole, score, stars, max(round) FROM results WHERE player = ? GROUP BY hole ORDER BY hole",
             playerId);
         row.executeStep();) {
        msg::HoleStats& stats = *progress.add_holes_played();
        stats.set_hole_id(row.getColumn(0).getInt());
        stats.set_score(row.getColumn(1).getInt());
        stats.set_stars(row.getColumn(2).getInt());
        if (kindOfHole(stats.hole_id()) == HoleKind::Tournament) stats.set_tournament_id(row.getColumn(3).getInt());
    }
    return progress;
}

int currentHole(Call& call, int playerId) {
    const auto lastWon = call.db.number("SELECT max(hole) FROM results WHERE player = ? AND stars > 0 AND hole <= ?",
                                        playerId, LAST_PROGRESSION_HOLE);
    const int holesSkipped = HOLES_PER_COURSE * (call.player(playerId).lastCourseUnlocked() - 1);
    return std::max(static_cast<int>(lastWon.value_or(0)), holesSkipped) + 1;
}

int totalStars(Call& call, int playerId) {
    const auto won = call.db.number(R"(SELECT sum(best) FROM (SELECT max(stars) AS best FROM results
                                       WHERE player = ? AND hole <= ? GROUP BY hole))",
                                    playerId, LAST_PROGRESSION_HOLE);
    return static_cast<int>(won.value_or(0)) + call.player(playerId).bonusStars;
}

// The star gate shuts the current hole as the game's map shuts it: the player has not bought its course and has fewer
// stars than it asks for. A win is taken only where no gate is shut, so a player who has come past a gate has passed
// it, by stars or by buying, whatever it asks for since; and a gate is shut only at the current hole.
int furthestOpenHole(Call& call, int playerId) {
    const int current = currentHole(call, playerId);
    if (kindOfHole(current) != HoleKind::Progression ||
        (current - 1) / HOLES_PER_COURSE + 1 <= call.player(playerId).lastCourseUnlocked())
        return current;
    const int stars = call.registry.unlockStars(current);
    return stars > 0 && totalStars(call, playerId) < stars ? current - 1 : current;
}

void addResults(Registry& registry) {
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS results (
            player INTEGER, hole INTEGER, round INTEGER, score INTEGER NOT NULL, stars INTEGER NOT NULL,
            PRIMARY KEY (player, hole, round));
        CREATE INDEX IF NOT EXISTS results_by_hole ON results (hole, round))");

    registry.handle<msg::GetHighScores>(getHighScores);
    registry.resets["resetProgress"].add(
        [](Call& call) { call.db.run("DELETE FROM results WHERE player = ?", call.player().id); });
    registry.onPlayerInfo.add(
        [](Call& call, msg::PlayerInfo& info) { info.set_current_hole(currentHole(call, call.player().id)); });
    registry.onGameData.add([](Call& call, msg::GetGameDataReply& reply) {
        *reply.mutable_player_progress() = progressOf(call, call.player().id);
    });
}

} // namespace server
