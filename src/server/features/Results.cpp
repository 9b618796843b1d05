// Keeping results, and the high scores of a hole.
#include "server/features/Results.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "messages/proto/game_data.pb.h"
#include "messages/proto/play.pb.h"
#include "server/Call.h"
#include "server/Kept.h"
#include "server/features/Accounts.h"
#include "server/features/Features.h"

namespace server {
namespace {

constexpr int HIGH_SCORES_LISTED = 5;
// A score is a whole number of no sign below 2^31.
constexpr Meaning::Range SCORE = {0, Meaning::INT_MOST};
// The holes that the game has: those of the map, the tournaments' and the daily hole.
constexpr Meaning::Range HOLE = {1, DAILY_HOLE};
// An account's number, which the board's order holds in 32 bits.
constexpr Meaning::Range PLAYER = {1, Meaning::INT_MOST};
// A result's round: the day or the event that it was played in, counted from 1970, or 0 for a hole of the map.
constexpr Meaning::Range ROUND = {0, Meaning::INT_MOST};
// A result whose numbers are whole and within what they mean, as the rules that read its rows in SQL alone take it:
// one that a damage left otherwise counts for nothing until a request that reads it sets it aside.
constexpr const char* SOUND_RESULT =
    "typeof(hole) = 'integer' AND typeof(round) = 'integer' AND round BETWEEN 0 AND 2147483647 "
    "AND typeof(score) = 'integer' AND score BETWEEN 0 AND 2147483647 AND typeof(stars) = 'integer'";

int roundOf(Call& call, int holeId, int64_t time) {
    const auto rule = call.registry.rounds.find(kindOfHole(holeId));
    return rule == call.registry.rounds.end() ? 0 : rule->second(call, holeId, time);
}

// A board's order as one number, greater ahead: the score, then the account, the oldest first. Its digits of eight
// bits, read from the top, lead down to it as a tree, whose every node `high_score_counts` counts (the digits of the
// place but the lowest, its levels 1 to 7); the entries ahead of a place are those of each node's later siblings on
// the way down, at most 255 a level, and the entries of its own last node ahead of it. So a rank costs some hundreds of
// steps however long the board, and an entry written costs seven counts. A score is below 2^31, an account below 2^32.
constexpr int DIGIT_BITS = 8;
constexpr int64_t DIGIT_MASK = (int64_t{1} << DIGIT_BITS) - 1;
constexpr int64_t PLAYER_BITS_MASK = 0xFFFF'FFFF;
constexpr int LEVELS = 7;
constexpr const char* PLACE_OF_NEW = "((NEW.score << 32) | (4294967295 - NEW.player))";
constexpr const char* PLACE_OF_OLD = "((OLD.score << 32) | (4294967295 - OLD.player))";
constexpr const char* PLACE_OF_ENTRY = "((score << 32) | (4294967295 - player))";

int64_t placeOf(int score, int playerId) {
    return (int64_t{score} << 32) | (PLAYER_BITS_MASK - playerId);
}

// ?1 the hole, ?2 the round, ?3 the score, ?4 the player, ?5 the first account of the player's last node, ?6 the place.
std::string aheadOfPlace() {
    std::string sql = R"(SELECT (SELECT count(*) FROM high_scores
                                 WHERE hole = ?1 AND round = ?2 AND score = ?3 AND player >= ?5 AND player < ?4))";
    for (int level = 1; level <= LEVELS; ++level) {
        sql += fmt::format(R"(
            + (SELECT coalesce(sum(entries), 0) FROM high_score_counts WHERE hole = ?1 AND round = ?2 AND level = {0}
               AND bucket > (?6 >> {1}) AND bucket <= ((?6 >> {1}) | 255)))",
                           level, level * DIGIT_BITS);
    }
    return sql;
}

// The statements of a trigger that count an entry in, or out, at each level.
std::string countedAtEachLevel(const char* place, const char* row, bool in) {
    std::string sql;
    for (int level = 1; level <= LEVELS; ++level) {
        if (in) {
            sql += fmt::format(R"(
            INSERT INTO high_score_counts VALUES ({1}.hole, {1}.round, {2}, {0} >> {3}, 1)
                ON CONFLICT DO UPDATE SET entries = entries + 1;)",
                               place, row, level, level * DIGIT_BITS);
        } else {
            sql += fmt::format(R"(
            UPDATE high_score_counts SET entries = entries - 1
                WHERE hole = {1}.hole AND round = {1}.round AND level = {2} AND bucket = {0} >> {3};
            DELETE FROM high_score_counts
                WHERE hole = {1}.hole AND round = {1}.round AND level = {2} AND bucket = {0} >> {3} AND entries <= 0;)",
                               place, row, level, level * DIGIT_BITS);
        }
    }
    return sql;
}

// The counts of the board's tree, kept by the database as its entries change, whichever server changes them. A
// database without them counts its board once as it opens.
std::string countedBoards() {
    constexpr const char* MISSING =
        "NOT EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'trigger' AND name = 'high_score_counts_of_new_entry')";
    std::string levels = "SELECT 1 AS level";
    for (int level = 2; level <= LEVELS; ++level) levels += fmt::format(" UNION ALL SELECT {}", level);
    return fmt::format(R"(
        CREATE TABLE IF NOT EXISTS high_score_counts (
            hole INTEGER, round INTEGER, level INTEGER, bucket INTEGER, entries INTEGER NOT NULL,
            PRIMARY KEY (hole, round, level, bucket)) WITHOUT ROWID;
        DELETE FROM high_score_counts WHERE {0};
        INSERT INTO high_score_counts
            SELECT hole, round, level, {1} >> (level * {2}), count(*)
            FROM (SELECT 1 WHERE {0}) CROSS JOIN high_scores CROSS JOIN ({3})
            GROUP BY 1, 2, 3, 4;
        CREATE TRIGGER IF NOT EXISTS high_score_counts_of_new_entry AFTER INSERT ON high_scores BEGIN{4}
        END;
        CREATE TRIGGER IF NOT EXISTS high_score_counts_of_removed_entry AFTER DELETE ON high_scores BEGIN{5}
        END;
        CREATE TRIGGER IF NOT EXISTS high_score_counts_of_changed_entry AFTER UPDATE ON high_scores BEGIN{6}{7}
        END)",
                       MISSING, PLACE_OF_ENTRY, DIGIT_BITS, levels, countedAtEachLevel(PLACE_OF_NEW, "NEW", true),
                       countedAtEachLevel(PLACE_OF_OLD, "OLD", false), countedAtEachLevel(PLACE_OF_OLD, "OLD", false),
                       countedAtEachLevel(PLACE_OF_NEW, "NEW", true));
}

// An entry of a board that a damage left beyond what a score means, wherever it sorts: a text or a blob sorts ahead of
// every number, a fraction among them, and a number below 0 behind them. The board's partial index holds only such
// entries, so a board finds its own without reading the rest of it.
constexpr const char* UNSOUND_ENTRY = "NOT (typeof(score) = 'integer' AND score BETWEEN 0 AND 2147483647)";

// Whether the player of that column is a named user's account, as the board holds only those.
std::string namedAccount(std::string_view player) {
    return fmt::format("EXISTS (SELECT 1 FROM accounts JOIN users ON users.id = accounts.user "
                       "WHERE accounts.id = {} AND NOT guest)",
                       player);
}

// Sets aside the entries of a hole's board that the database noted as of no named user's account, each still on the
// board and still of none; the note of one that has since gone, or whose account came since, is dropped.
void setAsideUnnamed(Call& call, int hole, int round) {
    static const std::string noted = fmt::format(
        R"(SELECT quote(noted.player), entry.score, entry.player IS NOT NULL AND NOT {}
           FROM high_scores_unnamed AS noted LEFT JOIN high_scores AS entry
           ON entry.player = noted.player AND entry.hole = noted.hole AND entry.round = noted.round
           WHERE noted.hole = ? AND noted.round = ?)",
        namedAccount("entry.player"));
    std::vector<std::tuple<std::string, std::string, bool>> found;
    for (auto row = call.db.query(noted.c_str(), hole, round); row.executeStep();) {
        found.emplace_back(row.getColumn(0).getString(), textOf(row.getColumn(1)), row.getColumn(2).getInt() != 0);
    }
    static constexpr const char* FORGET =
        "DELETE FROM high_scores_unnamed WHERE hole = ?1 AND round = ?2 AND quote(player) = ?3";
    for (const auto& [holder, score, unnamed] : found) {
        if (!unnamed) {
            call.db.run(FORGET, hole, round, holder);
            continue;
        }
        setAside(call, "high_scores", hole, 0,
                 fmt::format("hole={}, round={}, player={}, score={}", hole, round, holder, score),
                 fmt::format("an entry on the board of hole {}", hole),
                 fmt::format("its player {} names no named player's account", holder), [hole, round, holder](Call& in) {
                     in.db.run(R"(DELETE FROM high_scores WHERE hole = ?1 AND round = ?2
                                  AND player IN (SELECT player FROM high_scores_unnamed
                                                 WHERE hole = ?1 AND round = ?2 AND quote(player) = ?3))",
                               hole, round, holder);
                     in.db.run(FORGET, hole, round, holder);
                 });
    }
}

// Sets aside the entries of a hole's board whose player lies past the ids of players, as the partial index of such
// entries finds them wherever they sort: though a damage may have left an account at that id too, no board lists one.
void setAsideBeyond(Call& call, int hole, int round) {
    static const std::string beyond = fmt::format("SELECT quote(player), score FROM high_scores INDEXED BY "
                                                  "high_scores_beyond WHERE hole = ? AND round = ? AND {}",
                                                  pastThePlayers("player"));
    static const std::string remove =
        fmt::format("DELETE FROM high_scores INDEXED BY high_scores_beyond WHERE hole = ? AND round = ? AND {} "
                    "AND quote(player) = ?",
                    pastThePlayers("player"));
    std::vector<std::pair<std::string, std::string>> found;
    for (auto row = call.db.query(beyond.c_str(), hole, round); row.executeStep();) {
        found.emplace_back(row.getColumn(0).getString(), textOf(row.getColumn(1)));
    }
    for (const auto& [holder, score] : found) {
        setAside(call, "high_scores", hole, 0,
                 fmt::format("hole={}, round={}, player={}, score={}", hole, round, holder, score),
                 fmt::format("an entry on the board of hole {}", hole),
                 fmt::format("its player {} is past the ids of players", holder),
                 [hole, round, holder](Call& in) { in.db.run(remove.c_str(), hole, round, holder); });
    }
}

// Sets aside the damaged entries of a hole's board: the result behind one, if that is damaged too, which takes the
// entry off the board; or else the entry alone, which is made again of its result, as the database makes it. And
// those of no named user's account.
void mendBoard(Call& call, int hole, int round) {
    setAsideUnnamed(call, hole, round);
    setAsideBeyond(call, hole, round);
    static const std::string unsound = fmt::format(
        "SELECT player, score FROM high_scores INDEXED BY high_scores_unsound WHERE hole = ? AND round = ? AND {}",
        UNSOUND_ENTRY);
    std::vector<std::pair<int, std::string>> damaged;
    for (auto row = call.db.query(unsound.c_str(), hole, round); row.executeStep();) {
        // One past the ids of players is set aside above; read in 32 bits, it would have named another player, whose
        // entry would have been made again in its place.
        if (const std::optional<int64_t> holder = wholeWithin(row.getColumn(0), PLAYER)) {
            damaged.emplace_back(static_cast<int>(*holder), textOf(row.getColumn(1)));
        }
    }
    for (const auto& [holder, kept] : damaged) {
        const auto before = call.setAsides.size();
        bestResult(call, holder, hole, call.now);
        if (call.setAsides.size() > before) continue;
        setAside(call, "high_scores", hole, holder, fmt::format("hole={}, round={}, score={}", hole, round, kept),
                 fmt::format("the entry of player {} on the board of hole {}", holder, hole),
                 outsideOf("score", kept, SCORE), [holder, hole, round](Call& in) {
                     in.db.run("DELETE FROM high_scores WHERE player = ? AND hole = ? AND round = ?", holder, hole,
                               round);
                     in.db.run(R"(INSERT INTO high_scores SELECT player, hole, round, score FROM results
                                  WHERE player = ?1 AND hole = ?2 AND round = ?3 AND score > 0
                                  AND EXISTS (SELECT 1 FROM accounts JOIN users ON users.id = accounts.user
                                              WHERE accounts.id = ?1 AND NOT guest))",
                               holder, hole, round);
                 });
    }
}

// An entry as a board lists it.
struct Listed {
    int player;
    int score;
    msg::UserID user;
};

// The board's first entries, each of a named player's account, as the identity by which it is listed shows: one whose
// player names none, as a damage may leave it, is set aside as it is met, which takes it off the board and out of the
// counts ahead of the others, and the top is read again without it.
std::vector<Listed> topOfBoard(Call& call, int hole, int round) {
    // Those set aside, by the player as stored, which are passed over should one still be met.
    std::set<std::string> setAsideAlready;
    for (;;) {
        std::vector<Listed> top;
        std::optional<std::pair<int64_t, std::string>> unnamed;
        for (auto row =
                 call.db.query(R"(SELECT player, score, quote(player) FROM high_scores WHERE hole = ? AND round = ?
                                  ORDER BY score DESC, player LIMIT ?)",
                               hole, round, HIGH_SCORES_LISTED);
             row.executeStep();) {
            const std::optional<int64_t> listed = wholeWithin(row.getColumn(1), SCORE);
            if (!listed || setAsideAlready.contains(row.getColumn(2).getString())) continue;
            const std::optional<int64_t> holder = wholeWithin(row.getColumn(0), PLAYER);
            const Identity identity = holder ? identityOf(call, static_cast<int>(*holder)) : Identity{};
            if (!holder || identity.userId.empty() || identity.guest) {
                unnamed.emplace(*listed, row.getColumn(2).getString());
                break;
            }
            top.push_back({static_cast<int>(*holder), static_cast<int>(*listed), {}});
            top.back().user.set_user_id(identity.userId);
            top.back().user.set_user_id_type(msg::UserID::ZEZEID);
        }
        if (!unnamed) return top;
        const auto& [score, holder] = *unnamed;
        setAsideAlready.insert(holder);
        setAside(call, "high_scores", hole, 0,
                 fmt::format("hole={}, round={}, player={}, score={}", hole, round, holder, score),
                 fmt::format("an entry on the board of hole {}", hole),
                 fmt::format("its player {} names no named player's account", holder),
                 [hole, round, score, holder](Call& in) {
                     in.db.run(
                         "DELETE FROM high_scores WHERE hole = ? AND round = ? AND score = ? AND quote(player) = ?",
                         hole, round, score, holder);
                 });
    }
}

// Guests have no name to be listed by, so they take no place from others; the player is ranked among the named all
// the same. The board's order is the best score first, and of equal ones the oldest account. Its top is the first few
// entries of the board's index, and the player's rank the sum of the counts ahead of its place, so neither reads the
// rest of the board.
msg::GetHighScoresReply getHighScores(Call& call, const msg::GetHighScores& request) {
    const int playerId = call.player().id;
    const int hole = request.hole_id();
    const int round = roundOf(call, hole, call.now);
    msg::GetHighScoresReply reply;
    reply.set_hole_id(hole);

    // An entry that a damage left beyond what a score means is set aside before the board is read, and never listed.
    mendBoard(call, hole, round);
    std::vector<Listed> top = topOfBoard(call, hole, round);
    const int score = bestResult(call, playerId, hole, call.now).score;
    if (score > 0) {
        static const std::string countAhead = aheadOfPlace();
        const int64_t place = placeOf(score, playerId);
        const auto ahead = call.db.number(countAhead.c_str(), hole, round, score, playerId,
                                          PLAYER_BITS_MASK - ((PLAYER_BITS_MASK - playerId) | DIGIT_MASK), place);
        const int rank = static_cast<int>(ahead.value_or(0)) + 1;
        reply.set_player_rank(rank);
        reply.set_player_score(score);
        // A guest, whom the board leaves out.
        if (rank <= HIGH_SCORES_LISTED && std::ranges::find(top, playerId, &Listed::player) == top.end()) {
            top.insert(top.begin() + rank - 1, {playerId, score, publicId(call, playerId)});
            if (std::ssize(top) > HIGH_SCORES_LISTED) top.pop_back();
        }
    }
    for (const Listed& listed : top) {
        reply.add_scores(listed.score);
        *reply.add_users() = listed.user;
    }
    return reply;
}

// A hole of the map has three stars to give; the others, such as a tournament's, may give more.
Meaning::Range starsOf(int holeId) {
    return kindOfHole(holeId) == HoleKind::Progression ? Meaning::HOLE_STARS : Meaning::Range{0, 1000};
}

// A result that a damage left beyond what it means, as it was kept.
struct DamagedResult {
    int hole;
    int round;
    std::string kept;
    std::string fault;
    // Of one whose hole is none that the game has, by which it is removed.
    int64_t rowId = 0;
};

// A result is a score of a whole number of no sign and a hole's stars. One that a damage left otherwise counts for
// nothing, neither its stars nor its score, and is added to `damaged`, which the caller sets aside once it has read
// its rows.
std::optional<Result> soundResult(int holeId, int round, const SQLite::Column& score, const SQLite::Column& stars,
                                  std::vector<DamagedResult>& damaged) {
    const std::optional<int64_t> points = wholeWithin(score, SCORE);
    const std::optional<int64_t> won = wholeWithin(stars, starsOf(holeId));
    if (points && won) return Result{static_cast<int>(*points), static_cast<int>(*won)};
    damaged.push_back(
        {holeId, round,
         fmt::format("hole={}, round={}, score={}, stars={}", holeId, round, textOf(score), textOf(stars)),
         points ? outsideOf("stars", textOf(stars), starsOf(holeId)) : outsideOf("score", textOf(score), SCORE)});
    return std::nullopt;
}

void setAsideResults(Call& call, int playerId, const std::vector<DamagedResult>& damaged) {
    for (const DamagedResult& result : damaged) {
        setAside(call, "results", result.hole, playerId, result.kept,
                 fmt::format("the result of hole {} of player {}", result.hole, playerId), result.fault,
                 [playerId, hole = result.hole, round = result.round, rowId = result.rowId](Call& in) {
                     if (rowId != 0) {
                         in.db.run("DELETE FROM results WHERE rowid = ?", rowId);
                     } else {
                         in.db.run("DELETE FROM results WHERE player = ? AND hole = ? AND round = ?", playerId, hole,
                                   round);
                     }
                 });
    }
}

} // namespace

Result bestResult(Call& call, int playerId, int holeId, int64_t time) {
    const int round = roundOf(call, holeId, time);
    std::vector<DamagedResult> damaged;
    const std::optional<Result> result = [&]() -> std::optional<Result> {
        auto row = call.db.query("SELECT score, stars FROM results WHERE player = ? AND hole = ? AND round = ?",
                                 playerId, holeId, round);
        if (!row.executeStep()) return Result{};
        return soundResult(holeId, round, row.getColumn(0), row.getColumn(1), damaged);
    }();
    setAsideResults(call, playerId, damaged);
    return result.value_or(Result{});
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
    std::vector<DamagedResult> damaged;
    // With max(), SQLite takes the other columns from the same row: that of the latest round.
    for (auto row = call.db.query(
             "SELECT hole, score, stars, max(round), rowid FROM results WHERE player = ? GROUP BY hole ORDER BY hole",
             playerId);
         row.executeStep();) {
        // A hole that the game does not have, or a round past what a day or an event counts, as a damage may leave
        // them, is no result of the player's: it is set aside by its row, as its hole and round name no other.
        const std::optional<int64_t> known = wholeWithin(row.getColumn(0), HOLE);
        const std::optional<int64_t> round = wholeWithin(row.getColumn(3), ROUND);
        if (!known || !round) {
            damaged.push_back({static_cast<int>(known.value_or(0)), 0,
                               fmt::format("hole={}, round={}", textOf(row.getColumn(0)), textOf(row.getColumn(3))),
                               known ? outsideOf("round", textOf(row.getColumn(3)), ROUND)
                                     : outsideOf("hole", textOf(row.getColumn(0)), HOLE),
                               row.getColumn(4).getInt64()});
            continue;
        }
        const int hole = static_cast<int>(*known);
        const std::optional<Result> result =
            soundResult(hole, static_cast<int>(*round), row.getColumn(1), row.getColumn(2), damaged);
        if (!result) continue;
        msg::HoleStats& stats = *progress.add_holes_played();
        stats.set_hole_id(hole);
        stats.set_score(result->score);
        stats.set_stars(result->stars);
        if (kindOfHole(stats.hole_id()) == HoleKind::Tournament) stats.set_tournament_id(static_cast<int>(*round));
    }
    setAsideResults(call, playerId, damaged);
    return progress;
}

int currentHole(Call& call, int playerId) {
    // Only a result of the stars that a hole of the map gives: one that a damage left otherwise counts for nothing.
    static const std::string won = fmt::format(
        "SELECT max(hole) FROM results WHERE player = ? AND stars BETWEEN 1 AND ? AND hole <= ? AND {}", SOUND_RESULT);
    const auto lastWon = call.db.number(won.c_str(), playerId, Meaning::STARS_OF_A_HOLE, LAST_PROGRESSION_HOLE);
    const int holesSkipped = HOLES_PER_COURSE * (call.player(playerId).lastCourseUnlocked() - 1);
    return std::max(static_cast<int>(lastWon.value_or(0)), holesSkipped) + 1;
}

int totalStars(Call& call, int playerId) {
    static const std::string stars = fmt::format(R"(SELECT sum(best) FROM (SELECT max(stars) AS best FROM results
                                                    WHERE player = ? AND hole <= ? AND stars BETWEEN 0 AND ? AND {}
                                                    GROUP BY hole))",
                                                 SOUND_RESULT);
    const auto won = call.db.number(stars.c_str(), playerId, LAST_PROGRESSION_HOLE, Meaning::STARS_OF_A_HOLE);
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
        DROP INDEX IF EXISTS results_by_hole)");
    // The results that a board lists, of the named players and above 0, kept by the database itself as the results,
    // accounts and users change, whichever server changes them. A database that had none takes its board as it opens.
    registry.addTables(R"(
        CREATE TABLE IF NOT EXISTS high_scores (
            player INTEGER, hole INTEGER, round INTEGER, score INTEGER NOT NULL,
            PRIMARY KEY (player, hole, round)) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS high_scores_by_score ON high_scores (hole, round, score DESC, player);
        INSERT OR IGNORE INTO high_scores
            SELECT player, hole, round, score
            FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema
                                             WHERE type = 'trigger' AND name = 'high_scores_of_new_result'))
            CROSS JOIN results JOIN accounts ON accounts.id = player JOIN users ON users.id = accounts.user
            WHERE score > 0 AND NOT guest;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_new_result AFTER INSERT ON results BEGIN
            DELETE FROM high_scores WHERE player = NEW.player AND hole = NEW.hole AND round = NEW.round;
            INSERT INTO high_scores SELECT NEW.player, NEW.hole, NEW.round, NEW.score WHERE NEW.score > 0
                AND EXISTS (SELECT 1 FROM accounts JOIN users ON users.id = accounts.user
                            WHERE accounts.id = NEW.player AND NOT guest);
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_changed_result AFTER UPDATE ON results BEGIN
            DELETE FROM high_scores WHERE player = OLD.player AND hole = OLD.hole AND round = OLD.round;
            INSERT OR REPLACE INTO high_scores SELECT NEW.player, NEW.hole, NEW.round, NEW.score WHERE NEW.score > 0
                AND EXISTS (SELECT 1 FROM accounts JOIN users ON users.id = accounts.user
                            WHERE accounts.id = NEW.player AND NOT guest);
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_removed_result AFTER DELETE ON results BEGIN
            DELETE FROM high_scores WHERE player = OLD.player AND hole = OLD.hole AND round = OLD.round;
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_new_account AFTER INSERT ON accounts BEGIN
            DELETE FROM high_scores WHERE player = NEW.id;
            INSERT INTO high_scores SELECT player, hole, round, score FROM results WHERE player = NEW.id AND score > 0
                AND EXISTS (SELECT 1 FROM users WHERE id = NEW.user AND NOT guest);
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_moved_account AFTER UPDATE OF id, user ON accounts BEGIN
            DELETE FROM high_scores WHERE player IN (OLD.id, NEW.id);
            INSERT INTO high_scores SELECT player, hole, round, score FROM results WHERE player = NEW.id AND score > 0
                AND EXISTS (SELECT 1 FROM users WHERE id = NEW.user AND NOT guest);
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_removed_account AFTER DELETE ON accounts BEGIN
            DELETE FROM high_scores WHERE player = OLD.id;
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_new_user AFTER INSERT ON users BEGIN
            DELETE FROM high_scores WHERE player = (SELECT id FROM accounts WHERE user = NEW.id);
            INSERT INTO high_scores SELECT player, hole, round, score FROM results
                WHERE player = (SELECT id FROM accounts WHERE user = NEW.id) AND score > 0 AND NOT NEW.guest;
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_changed_user AFTER UPDATE OF id, guest ON users BEGIN
            DELETE FROM high_scores WHERE player IN (SELECT id FROM accounts WHERE user IN (OLD.id, NEW.id));
            INSERT INTO high_scores SELECT player, hole, round, score FROM results
                WHERE player = (SELECT id FROM accounts WHERE user = NEW.id) AND score > 0 AND NOT NEW.guest;
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_removed_user AFTER DELETE ON users BEGIN
            DELETE FROM high_scores WHERE player = (SELECT id FROM accounts WHERE user = OLD.id);
        END)");
    registry.addTables(countedBoards());
    registry.addTables(fmt::format(
        "CREATE INDEX IF NOT EXISTS high_scores_unsound ON high_scores (hole, round) WHERE {}", UNSOUND_ENTRY));
    registry.addTables(
        fmt::format("CREATE INDEX IF NOT EXISTS high_scores_beyond ON high_scores (hole, round) WHERE {}",
                    pastThePlayers("player")));
    // The entries whose players are no named user's accounts, as a tool beside the server or a damage may write them,
    // noted by the database as they are written, so that a board finds its own wherever they sort without reading the
    // rest of it. A database that had no such note notes them once as it opens.
    registry.addTables(fmt::format(R"(
        CREATE TABLE IF NOT EXISTS high_scores_unnamed (
            hole INTEGER, round INTEGER, player, PRIMARY KEY (hole, round, player)) WITHOUT ROWID;
        INSERT OR IGNORE INTO high_scores_unnamed
            SELECT hole, round, player
            FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema
                                             WHERE type = 'trigger' AND name = 'high_scores_of_unnamed_entry'))
            CROSS JOIN high_scores WHERE NOT {0};
        CREATE TRIGGER IF NOT EXISTS high_scores_of_unnamed_entry AFTER INSERT ON high_scores WHEN NOT {1} BEGIN
            INSERT OR IGNORE INTO high_scores_unnamed VALUES (NEW.hole, NEW.round, NEW.player);
        END;
        CREATE TRIGGER IF NOT EXISTS high_scores_of_renamed_entry AFTER UPDATE OF player, hole, round ON high_scores
        WHEN NOT {1} BEGIN
            INSERT OR IGNORE INTO high_scores_unnamed VALUES (NEW.hole, NEW.round, NEW.player);
        END)",
                                   namedAccount("high_scores.player"), namedAccount("NEW.player")));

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
