// Who stands where in a tournament and in a season.
#include "server/features/Standings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "server/Call.h"
#include "server/Database.h"
#include "server/Kept.h"
#include "server/features/Accounts.h"
#include "server/features/Calendar.h"

namespace server {
namespace {

// How the gophers play. A few are keen, and most win a handful of holes.
constexpr double MOST_HOLES = 32;
constexpr double MEDALS_A_HOLE = 3.5;
constexpr double POINTS_A_HOLE = 17000;
// The share of their holes that they have played when the event opens, so that its board is never empty.
constexpr double HEAD_START = 0.15;

int saturated(int64_t number) {
    return static_cast<int>(std::min<int64_t>(number, std::numeric_limits<int>::max()));
}

// The same on every call and every machine, but for the holes that time adds.
Standings gophersOf(const Calendar& calendar, int event, int64_t now) {
    const double elapsed = static_cast<double>(now - Calendar::startOf(event)) / Calendar::EVENT_LENGTH;
    const double played = std::min(HEAD_START + (1 - HEAD_START) * elapsed, 1.0);
    std::mt19937 generator(static_cast<uint32_t>(event));
    const auto draw = [&] { return static_cast<double>(generator()) / std::mt19937::max(); };

    Standings gophers;
    for (int gopher = 1; gopher <= std::ssize(calendar.data()["gophers"].items()); ++gopher) {
        const double zeal = draw();
        const double skill = 0.6 + 0.8 * draw();
        const int holes = 1 + static_cast<int>(MOST_HOLES * zeal * zeal * zeal * played);
        gophers.push_back({.entrant = -gopher,
                           .holesWon = holes,
                           .medals = static_cast<int>(holes * MEDALS_A_HOLE * skill),
                           .score = static_cast<int>(holes * POINTS_A_HOLE * skill / 10) * 10});
    }
    return gophers;
}

} // namespace

std::optional<int> bracketOf(const Value& theme, const Standing& standing, int index, int field) {
    const std::string mode = theme["mode"].asString();
    int allSoFar = 0;
    for (int bracket = 0; bracket < std::ssize(theme["thresholds"].items()); ++bracket) {
        const int threshold = theme["thresholds"].at(bracket).asInt();
        allSoFar += threshold;
        if ((mode == "Place" && index == bracket) || (mode == "Count" && index < allSoFar) ||
            (mode == "Percent" && percentileAt(index, field) <= allSoFar) ||
            (mode == "Tally" && standing.medals >= threshold) || (mode == "Points" && standing.score >= threshold)) {
            return bracket;
        }
    }
    return std::nullopt;
}

namespace {

constexpr Meaning::Range COUNT = {0, Meaning::INT_MOST};
// What a hole of a tournament gives: its stars and bonus medals.
constexpr Meaning::Range MEDALS_OF_A_WIN = {0, 1000};

} // namespace

// A column of whole numbers holds a fraction, a text or a number beyond 64 bits as such, as `readRow` reads it.
std::string unsoundWin(std::string_view win) {
    const std::string of = win.empty() ? std::string() : std::string(win) + ".";
    return fmt::format("NOT (typeof({0}score) = 'integer' AND {0}score BETWEEN 0 AND {1} AND typeof({0}medals) = "
                       "'integer' AND {0}medals BETWEEN 0 AND {2} AND typeof({0}submitted) = 'integer' AND "
                       "{0}submitted IN (0, 1))",
                       of, static_cast<int64_t>(COUNT.highest), static_cast<int64_t>(MEDALS_OF_A_WIN.highest));
}

namespace {

constexpr Meaning::Range PLAYER_ID = {1, Meaning::INT_MOST};
const std::vector<Field> STANDING = {{"player", PLAYER_ID},
                                     {"holes", {1, Meaning::INT_MOST}},
                                     {"medals", COUNT},
                                     {"score", COUNT},
                                     {"last_game", {1, 9.2e18}}};
// A player's points of a season, of no more than the largest int.
constexpr Meaning::Range SEASON_POINTS = {0, Meaning::INT_MOST};

// That a column holds a whole number within the range, as `readRow` reads it.
std::string holds(const Field& field) {
    return fmt::format("(typeof({0}) = 'integer' AND {0} BETWEEN {1} AND {2})", field.column,
                       static_cast<int64_t>(field.range.lowest), static_cast<int64_t>(field.range.highest));
}

// The events up to the last that the present can reach.
Meaning::Range eventIds() {
    return {0, static_cast<double>(Calendar::eventAt(static_cast<int64_t>(MOMENT.highest)))};
}

} // namespace

std::string unsoundStanding() {
    std::string sound = holds({"event", eventIds()});
    for (const Field& field : STANDING) sound += " AND " + holds(field);
    return "NOT (" + sound + ")";
}

std::string unsoundStandingEvent(std::string_view standing) {
    const std::string event = standing.empty() ? std::string("event") : std::string(standing) + ".event";
    return "NOT " + holds({event.c_str(), eventIds()});
}

std::string unsoundSeasonPoints() {
    return "NOT " + holds({"points", SEASON_POINTS});
}

std::string unsoundBracket(std::string_view bracket) {
    const std::string of = bracket.empty() ? std::string() : std::string(bracket) + ".";
    const std::string event = of + "event";
    const std::string points = of + "points";
    return fmt::format("NOT ({} AND {})", holds({event.c_str(), eventIds()}), holds({points.c_str(), SEASON_POINTS}));
}

namespace {

// A standing and whether a win of it is unsound, by `rest`.
std::string standingsWhere(std::string_view rest) {
    return fmt::format(R"(SELECT player, holes, medals, score, last_game, quote(player) AS quoted, {2} AS known,
                                 EXISTS (SELECT 1 FROM tournament_wins AS win
                                         WHERE win.event = event_standings.event AND win.player = event_standings.player
                                         AND {0}) AS unsound_win
                          FROM event_standings WHERE {1})",
                       unsoundWin("win"), rest, namesAccount("event_standings.player"));
}

// Of equal medals and points, the player who came to them first is ahead, and any player of a gopher.
const std::string PLAYERS_BY_MEDALS =
    standingsWhere("event = ? ORDER BY medals DESC, score DESC, last_game LIMIT ? OFFSET ?");
const std::string PLAYERS_BY_POINTS =
    standingsWhere("event = ? ORDER BY score DESC, medals DESC, last_game LIMIT ? OFFSET ?");
const std::string PLAYER = standingsWhere("event = ? AND player = ?");
constexpr const char* AHEAD_BY_MEDALS = R"(SELECT
    (SELECT count(*) FROM event_standings WHERE event = ?1 AND medals > ?2)
    + (SELECT count(*) FROM event_standings WHERE event = ?1 AND medals = ?2 AND score > ?3)
    + (SELECT count(*) FROM event_standings WHERE event = ?1 AND medals = ?2 AND score = ?3 AND last_game < ?4))";
constexpr const char* AHEAD_BY_POINTS = R"(SELECT
    (SELECT count(*) FROM event_standings WHERE event = ?1 AND score > ?2)
    + (SELECT count(*) FROM event_standings WHERE event = ?1 AND score = ?2 AND medals > ?3)
    + (SELECT count(*) FROM event_standings WHERE event = ?1 AND score = ?2 AND medals = ?3 AND last_game < ?4))";
// Of the players' neighbours, as many as may stand within four places of a player among the gophers.
constexpr int AROUND = 4;

// A standing that a damage left beyond what its numbers mean, or of a win beyond what it means, is nothing.
std::optional<Standing> playerAt(Query& row) {
    const KeptRow kept = readRow(row.statement(), STANDING);
    if (!kept.sound() || row.getColumn("unsound_win").getInt() != 0) return std::nullopt;
    return Standing{.entrant = static_cast<int>(kept[0]),
                    .holesWon = static_cast<int>(kept[1]),
                    .medals = static_cast<int>(kept[2]),
                    .score = static_cast<int>(kept[3]),
                    .lastGame = kept[4]};
}

// Sets aside the player's wins of the event that a damage left beyond what they mean, which counts its standing again
// without them; and then its standing, if that is still beyond it, so that the player leaves the board until a win
// counts it again.
void mendStanding(Call& call, int event, int playerId) {
    std::vector<std::pair<int64_t, KeptRow>> damaged;
    for (auto row = call.db.query("SELECT game, score, medals, submitted FROM tournament_wins WHERE event = ? AND "
                                  "player = ?",
                                  event, playerId);
         row.executeStep();) {
        KeptRow kept = readRow(row.statement(), {{"score", COUNT}, {"medals", MEDALS_OF_A_WIN}, {"submitted", {0, 1}}});
        if (!kept.sound()) damaged.emplace_back(row.getColumn(0).getInt64(), std::move(kept));
    }
    for (const auto& each : damaged) {
        const int64_t game = each.first;
        setAside(call, "tournament_wins", game, playerId, each.second.kept,
                 fmt::format("a win of player {} in event {}", playerId, event), each.second.fault,
                 [game](Call& in) { in.db.run("DELETE FROM tournament_wins WHERE game = ?", game); });
    }
    const std::optional<KeptRow> standing = [&]() -> std::optional<KeptRow> {
        auto row = call.db.query(PLAYER.c_str(), event, playerId);
        if (!row.executeStep()) return std::nullopt;
        return readRow(row.statement(), STANDING);
    }();
    if (!standing || standing->sound()) return;
    setAside(call, "event_standings", event, playerId, standing->kept,
             fmt::format("the standing of player {} in event {}", playerId, event), standing->fault,
             [event, playerId](Call& in) {
                 in.db.run("DELETE FROM event_standings WHERE event = ? AND player = ?", event, playerId);
                 in.db.run("UPDATE event_fields SET entrants = max(entrants - 1, 0) WHERE event = ?", event);
             });
}

// Sets aside every win and the standing in the event of a player that names no account, or that lies past the ids of
// players, as a damage may leave either, by the player as it is stored (`quote(player)`): none of it is summed or
// listed again.
void mendUnnamed(Call& call, int event, const std::string& player) {
    const std::string fault = fmt::format("its player {} names no player's account", player);
    std::vector<int64_t> wins;
    for (auto row =
             call.db.query("SELECT game FROM tournament_wins WHERE event = ? AND quote(player) = ?", event, player);
         row.executeStep();) {
        wins.push_back(row.getColumn(0).getInt64());
    }
    for (const int64_t game : wins) {
        setAside(call, "tournament_wins", game, 0, fmt::format("game={}, player={}, event={}", game, player, event),
                 fmt::format("a win of player {} in event {}", player, event), fault,
                 [game](Call& in) { in.db.run("DELETE FROM tournament_wins WHERE game = ?", game); });
    }
    if (!call.db.number("SELECT 1 FROM event_standings WHERE event = ? AND quote(player) = ?", event, player)) return;
    setAside(call, "event_standings", event, 0, fmt::format("event={}, player={}", event, player),
             fmt::format("the standing of player {} in event {}", player, event), fault, [event, player](Call& in) {
                 in.db.run("DELETE FROM event_standings WHERE event = ? AND quote(player) = ?", event, player);
                 in.db.run("DELETE FROM event_standings_unnamed WHERE event = ? AND quote(player) = ?", event, player);
                 in.db.run("UPDATE event_fields SET entrants = (SELECT count(*) FROM event_standings WHERE event = ?1) "
                           "WHERE event = ?1",
                           event);
             });
}

// Sets aside the standings of the event, wherever they sort, that the database noted as of no account, each still
// there and still of none (the note of one that has since gone, or whose account came since, is dropped), and those
// that a damage left beyond what their numbers mean, as the partial index of such standings finds them: so that none
// counts ahead of a player, nor in the field, before a board comes to list it.
void mendEntrants(Call& call, int event) {
    static const std::string noted = fmt::format(
        R"(SELECT quote(noted.player), entry.player IS NOT NULL AND NOT {}
           FROM event_standings_unnamed AS noted LEFT JOIN event_standings AS entry
           ON entry.event = noted.event AND entry.player = noted.player
           WHERE noted.event = ?)",
        namesAccount("entry.player"));
    std::vector<std::pair<std::string, bool>> found;
    for (auto row = call.db.query(noted.c_str(), event); row.executeStep();) {
        found.emplace_back(row.getColumn(0).getString(), row.getColumn(1).getInt() != 0);
    }
    for (const auto& [player, unnamed] : found) {
        if (unnamed) {
            mendUnnamed(call, event, player);
        } else {
            call.db.run("DELETE FROM event_standings_unnamed WHERE event = ? AND quote(player) = ?", event, player);
        }
    }
    static const std::string unsound =
        fmt::format("SELECT player, quote(player) FROM event_standings INDEXED BY event_standings_damaged "
                    "WHERE event = ? AND {}",
                    unsoundStanding());
    std::vector<int> players;
    std::vector<std::string> beyond;
    for (auto row = call.db.query(unsound.c_str(), event); row.executeStep();) {
        if (const std::optional<int64_t> player = wholeWithin(row.getColumn(0), PLAYER_ID)) {
            players.push_back(static_cast<int>(*player));
        } else {
            beyond.push_back(row.getColumn(1).getString());
        }
    }
    for (const int player : players) mendStanding(call, event, player);
    // Past the ids of players, as a damage may leave an account's id too: no board lists it, so it goes as one of no
    // account does.
    for (const std::string& player : beyond) mendUnnamed(call, event, player);
}

// Sets aside every win of the event that a damage left beyond what it means, as the partial index of such wins finds
// them without reading the others: one whose mark of its submission is a text too, which no standing counts.
void mendEvent(Call& call, int event) {
    static const std::string unsound = fmt::format("SELECT DISTINCT player, quote(player) FROM tournament_wins INDEXED "
                                                   "BY tournament_wins_unsound WHERE event = ? AND {}",
                                                   unsoundWin(""));
    std::vector<int> players;
    // Of a player past the ids of players, which read in 32 bits would name another: set aside with every win of it,
    // whether or not a standing sums them.
    std::vector<std::string> beyond;
    for (auto row = call.db.query(unsound.c_str(), event); row.executeStep();) {
        if (const std::optional<int64_t> player = wholeWithin(row.getColumn(0), PLAYER_ID)) {
            players.push_back(static_cast<int>(*player));
        } else {
            beyond.push_back(row.getColumn(1).getString());
        }
    }
    for (const int player : players) mendStanding(call, event, player);
    for (const std::string& player : beyond) mendUnnamed(call, event, player);
    mendEntrants(call, event);
}

} // namespace

std::optional<int> tierAt(const Value& tiers, int index) {
    for (int tier = 0; tier < std::ssize(tiers.items()); ++tier) {
        if (index < tiers.at(tier)["bottom"].asInt()) return tier;
    }
    return std::nullopt;
}

namespace {

// The standing with the tier of the season that its place falls in.
Standing withTier(const Value& tiers, Standing standing, int index) {
    standing.bracket = tierAt(tiers, index);
    return standing;
}

} // namespace

Standings tournamentStandings(Call& call, const Calendar& calendar, int event) {
    if (event < 0 || call.now < Calendar::startOf(event)) return {};
    mendEvent(call, event);
    Standings standings;
    // Summed as real numbers, which no damage makes overflow; of a player with a win beyond what it means, set aside,
    // and of a player that names no account, set aside with every win of it, as the boards set them aside.
    static const std::string sums =
        fmt::format(R"(SELECT player, count(*), total(medals), total(score), max({0}), quote(player), {1}
                       FROM tournament_wins AS win WHERE event = ? AND submitted
                       GROUP BY player ORDER BY max(game))",
                    unsoundWin("win"), namesAccount("win.player"));
    std::vector<int> damaged;
    std::vector<std::string> unnamed;
    for (auto row = call.db.query(sums.c_str(), event); row.executeStep();) {
        const std::optional<int64_t> player = wholeWithin(row.getColumn(0), PLAYER_ID);
        if (!player || row.getColumn(6).getInt() == 0) {
            unnamed.push_back(row.getColumn(5).getString());
            continue;
        }
        if (row.getColumn(4).getInt() != 0) {
            damaged.push_back(static_cast<int>(*player));
            continue;
        }
        const double medals = row.getColumn(2).getDouble();
        const double score = row.getColumn(3).getDouble();
        standings.push_back({static_cast<int>(*player), row.getColumn(1).getInt(),
                             saturated(static_cast<int64_t>(std::min(medals, Meaning::INT_MOST))),
                             saturated(static_cast<int64_t>(std::min(score, Meaning::INT_MOST)))});
    }
    for (const int player : damaged) mendStanding(call, event, player);
    for (const std::string& player : unnamed) mendUnnamed(call, event, player);
    std::ranges::copy(gophersOf(calendar, event, call.now), std::back_inserter(standings));

    const Value& theme = calendar.theme(event);
    const bool byPoints = theme["mode"].asString() == "Points";
    std::ranges::stable_sort(standings, std::greater(), [&](const Standing& each) {
        return byPoints ? std::pair(each.score, each.medals) : std::pair(each.medals, each.score);
    });
    for (int index = 0; index < std::ssize(standings); ++index) {
        standings[index].bracket = bracketOf(theme, standings[index], index, static_cast<int>(standings.size()));
    }
    return standings;
}

EventBoard::EventBoard(Call& call, const Calendar& calendar, int event)
    : _call(call)
    , _theme(calendar.theme(event))
    , _event(event)
    , _byPoints(_theme["mode"].asString() == "Points") {
    if (event < 0 || call.now < Calendar::startOf(event)) return;
    mendEvent(call, event);
    _gophers = gophersOf(calendar, event, call.now);
    std::optional<int64_t> players;
    std::optional<std::string> damaged;
    if (auto row = call.db.query("SELECT entrants FROM event_fields WHERE event = ?", event); row.executeStep()) {
        players = wholeWithin(row.getColumn(0), Meaning::PLACE);
        if (!players) damaged = textOf(row.getColumn(0));
    }
    // A count of the field that a damage left beyond what it means is set aside, and counted again of the standings.
    if (damaged) {
        setAside(call, "event_fields", event, 0, "entrants=" + *damaged, fmt::format("the field of event {}", event),
                 outsideOf("entrants", *damaged, Meaning::PLACE), [event](Call& in) {
                     in.db.run("UPDATE event_fields SET entrants = (SELECT count(*) FROM event_standings WHERE event = "
                               "?1) WHERE event = ?1",
                               event);
                 });
        players = call.db.number("SELECT entrants FROM event_fields WHERE event = ?", event);
    }
    _field = static_cast<int>(std::min<int64_t>(players.value_or(0), Meaning::PLACE.highest) + std::ssize(_gophers));
}

bool EventBoard::isAhead(const Standing& one, const Standing& other) const {
    const auto key = [this](const Standing& each) {
        return _byPoints ? std::pair(each.score, each.medals) : std::pair(each.medals, each.score);
    };
    if (key(one) != key(other)) return key(one) > key(other);
    if (one.isPlayer() != other.isPlayer()) return one.isPlayer();
    // The gophers in their own order: -1 first.
    return one.isPlayer() ? one.lastGame < other.lastGame : one.entrant > other.entrant;
}

std::vector<Standing> EventBoard::players(const char* byMedals, const char* byPoints, int count,
                                          int64_t skipped) const {
    std::vector<Standing> found;
    std::vector<int> damaged;
    std::vector<std::string> unnamed;
    for (auto row = _call.db.query(_byPoints ? byPoints : byMedals, _event, count, skipped); row.executeStep();) {
        const std::optional<int64_t> player = wholeWithin(row.getColumn("player"), PLAYER_ID);
        if (!player || row.getColumn("known").getInt() == 0) {
            unnamed.push_back(row.getColumn("quoted").getString());
        } else if (const std::optional<Standing> standing = playerAt(row)) {
            found.push_back(*standing);
        } else {
            damaged.push_back(static_cast<int>(*player));
        }
    }
    for (const int player : damaged) mendStanding(_call, _event, player);
    for (const std::string& player : unnamed) mendUnnamed(_call, _event, player);
    if (!unnamed.empty()) {
        _field =
            static_cast<int>(_call.db.number("SELECT entrants FROM event_fields WHERE event = ?", _event).value_or(0) +
                             std::ssize(_gophers));
    }
    return found;
}

std::vector<Standing> EventBoard::merged(std::vector<Standing> players) const {
    std::ranges::copy(_gophers, std::back_inserter(players));
    std::ranges::sort(players, [this](const Standing& one, const Standing& other) { return isAhead(one, other); });
    return players;
}

Standing EventBoard::withBracket(Standing standing, int index) const {
    standing.bracket = bracketOf(_theme, standing, index, _field);
    return standing;
}

Standings EventBoard::top(int count) const {
    if (_field == 0) return {};
    Standings first = merged(players(PLAYERS_BY_MEDALS.c_str(), PLAYERS_BY_POINTS.c_str(), count, 0));
    first.resize(std::min<size_t>(first.size(), static_cast<size_t>(std::max(count, 0))));
    for (int index = 0; index < std::ssize(first); ++index) first[index] = withBracket(first[index], index);
    return first;
}

std::optional<EventBoard::Place> EventBoard::placeOf(int playerId) const {
    if (_field == 0) return std::nullopt;
    const std::optional<std::optional<Standing>> found = [&]() -> std::optional<std::optional<Standing>> {
        auto row = _call.db.query(PLAYER.c_str(), _event, playerId);
        if (!row.executeStep()) return std::nullopt;
        return playerAt(row);
    }();
    if (!found) return std::nullopt;
    if (!*found) {
        mendStanding(_call, _event, playerId);
        return std::nullopt;
    }
    const Standing own = **found;
    const int64_t playersAhead =
        _call.db
            .number(_byPoints ? AHEAD_BY_POINTS : AHEAD_BY_MEDALS, _event, _byPoints ? own.score : own.medals,
                    _byPoints ? own.medals : own.score, own.lastGame)
            .value_or(0);
    const auto gophersAhead =
        std::ranges::count_if(_gophers, [&](const Standing& gopher) { return isAhead(gopher, own); });
    Place place{.index = static_cast<int>(playersAhead + gophersAhead)};

    // The players next to it, with every gopher: those within four places of it are all among them.
    const int64_t skipped = std::max<int64_t>(playersAhead - AROUND, 0);
    const Standings near = merged(players(PLAYERS_BY_MEDALS.c_str(), PLAYERS_BY_POINTS.c_str(),
                                          static_cast<int>(playersAhead - skipped) + 1 + AROUND, skipped));
    const auto self = std::ranges::find(near, playerId, &Standing::entrant) - near.begin();
    for (int local = 0; local < std::ssize(near); ++local) {
        const int index = place.index + local - static_cast<int>(self);
        if (std::abs(index - place.index) <= AROUND) place.around[index] = withBracket(near[local], index);
    }
    return place;
}

namespace {

const std::string SEASON_PLAYERS = fmt::format(R"(SELECT player, points, quote(player), {} FROM season_points
                                                  WHERE season = ? ORDER BY points DESC, player LIMIT ? OFFSET ?)",
                                               namesAccount("season_points.player"));
// Of those ahead, none whose points a damage left beyond 2^31 - 1, which sort above every sound one.
constexpr const char* SEASON_AHEAD = R"(SELECT
    (SELECT count(*) FROM season_points WHERE season = ?1 AND points > ?2 AND points <= 2147483647)
    + (SELECT count(*) FROM season_points WHERE season = ?1 AND points = ?2 AND player < ?3))";
// The player's points of the season counted again of the standings and the sound prize brackets of its events, as the
// triggers count them; where those give no sound count of holes, the player has none until a standing counts them.
void recountSeasonPoints(Call& in, int season, int playerId, int perHole) {
    static const std::string recount = fmt::format(R"(INSERT INTO season_points
        SELECT ?1, ?2, holes, bonus, min(holes * ?5 + bonus, ?6)
        FROM (SELECT (SELECT sum(holes) FROM event_standings WHERE event BETWEEN ?3 AND ?4 AND player = ?2
                      AND NOT {1}) AS holes,
                     (SELECT total(points) FROM event_brackets WHERE event BETWEEN ?3 AND ?4 AND entrant = ?2
                      AND NOT {0}) AS bonus)
        WHERE typeof(holes) = 'integer' AND holes > 0 AND bonus = CAST(bonus AS INTEGER) AND holes * ?5 + bonus >= 0)",
                                                   unsoundBracket(""), unsoundStandingEvent(""));
    in.db.run("DELETE FROM season_points WHERE season = ? AND player = ?", season, playerId);
    in.db.run(recount.c_str(), season, playerId, Calendar::firstEventOf(season), Calendar::firstEventOf(season + 1) - 1,
              perHole, static_cast<int64_t>(SEASON_POINTS.highest));
}

void mendSeasonPoints(Call& call, const Calendar& calendar, int season, int playerId, const std::string& kept) {
    const int perHole = calendar.data()["season"]["points_per_hole"].asInt();
    setAside(call, "season_points", season, playerId, "points=" + kept,
             fmt::format("the points of player {} in season {}", playerId, season),
             outsideOf("points", kept, SEASON_POINTS),
             [season, playerId, perHole](Call& in) { recountSeasonPoints(in, season, playerId, perHole); });
}

// Sets aside the standings whose event is no event's id, as a damage may leave it, as the partial index of damaged
// standings finds them: each alone, by its event and player as they are stored, of whichever season's board is read,
// and the points of its player in the season counted again without it.
void mendStandingEvents(Call& call, const Calendar& calendar, int season) {
    // Of the season's events, and of none, below or above every id: a text is above every number.
    const auto found = [](std::string_view columns, std::string_view also) {
        std::string statement;
        for (const std::string& events : {std::string("event BETWEEN ?1 AND ?2"), std::string("event < 0"),
                                          fmt::format("event > {}", static_cast<int64_t>(eventIds().highest))}) {
            statement += fmt::format(
                "{}SELECT {} FROM event_standings INDEXED BY event_standings_damaged WHERE {} AND {} AND {}{}",
                statement.empty() ? "" : " UNION ", columns, events, unsoundStanding(), unsoundStandingEvent(""), also);
        }
        return statement;
    };
    static const std::string unsound = found("quote(event), event, quote(player), player", "");
    static const std::string alone = "DELETE FROM event_standings WHERE event = (" +
                                     found("event", " AND quote(event) = ?3 AND quote(player) = ?4") +
                                     " LIMIT 1) AND quote(event) = ?3 AND quote(player) = ?4";
    struct Damaged {
        std::string quotedEvent;
        std::string keptEvent;
        std::string player;
        std::optional<int64_t> playerId;
    };
    std::vector<Damaged> damaged;
    for (auto row =
             call.db.query(unsound.c_str(), Calendar::firstEventOf(season), Calendar::firstEventOf(season + 1) - 1);
         row.executeStep();) {
        damaged.push_back({row.getColumn(0).getString(), textOf(row.getColumn(1)), row.getColumn(2).getString(),
                           wholeWithin(row.getColumn(3), PLAYER_ID)});
    }
    const int perHole = calendar.data()["season"]["points_per_hole"].asInt();
    for (const Damaged& each : damaged) {
        setAside(call, "event_standings", 0, static_cast<int>(each.playerId.value_or(0)),
                 fmt::format("event={}, player={}", each.keptEvent, each.player),
                 fmt::format("the standing of player {} in event {}", each.player, each.keptEvent),
                 outsideOf("event", each.keptEvent, eventIds()), [each, season, perHole](Call& in) {
                     in.db.run(alone.c_str(), Calendar::firstEventOf(season), Calendar::firstEventOf(season + 1) - 1,
                               each.quotedEvent, each.player);
                     if (each.playerId) recountSeasonPoints(in, season, static_cast<int>(*each.playerId), perHole);
                 });
    }
}

// Sets aside the prize brackets of the season's events whose points a damage left beyond what they mean, as the
// partial index of such brackets finds them: each such event is closed again, without the brackets that it gave, and
// the points of the bracket's player counted again without them, so that the next closing gives them anew. A bracket
// whose event is no event's id, as a damage may leave it, is of no event to close again: it is set aside alone, by
// its event and entrant as they are stored, of whichever season's board is read.
void mendBrackets(Call& call, const Calendar& calendar, int season) {
    // Of the season's events, and of none, below or above every id: a text is above every number.
    const auto found = [](std::string_view columns, std::string_view also) {
        std::string statement;
        for (const std::string& events : {std::string("event BETWEEN ?1 AND ?2"), std::string("event < 0"),
                                          fmt::format("event > {}", static_cast<int64_t>(eventIds().highest))}) {
            statement +=
                fmt::format("{}SELECT {} FROM event_brackets INDEXED BY event_brackets_damaged WHERE {} AND {}{}",
                            statement.empty() ? "" : " UNION ", columns, events, unsoundBracket(""), also);
        }
        return statement;
    };
    static const std::string unsound = found("event, quote(event), quote(entrant), entrant, points", "");
    static const std::string alone = "DELETE FROM event_brackets WHERE event = (" +
                                     found("event", " AND quote(event) = ?3 AND quote(entrant) = ?4") +
                                     " LIMIT 1) AND quote(event) = ?3 AND quote(entrant) = ?4";
    struct Damaged {
        std::optional<int64_t> event;
        std::string quotedEvent;
        std::string keptEvent;
        std::string entrant;
        std::optional<int64_t> player;
        std::string points;
    };
    std::vector<Damaged> damaged;
    for (auto row =
             call.db.query(unsound.c_str(), Calendar::firstEventOf(season), Calendar::firstEventOf(season + 1) - 1);
         row.executeStep();) {
        damaged.push_back({wholeWithin(row.getColumn(0), eventIds()), row.getColumn(1).getString(),
                           textOf(row.getColumn(0)), row.getColumn(2).getString(),
                           wholeWithin(row.getColumn(3), PLAYER_ID), textOf(row.getColumn(4))});
    }
    const int perHole = calendar.data()["season"]["points_per_hole"].asInt();
    for (const Damaged& each : damaged) {
        setAside(call, "event_brackets", each.event.value_or(0), static_cast<int>(each.player.value_or(0)),
                 fmt::format("event={}, entrant={}, points={}", each.keptEvent, each.entrant, each.points),
                 fmt::format("the prize bracket of entrant {} in event {}", each.entrant, each.keptEvent),
                 each.event ? outsideOf("points", each.points, SEASON_POINTS)
                            : outsideOf("event", each.keptEvent, eventIds()),
                 [each, season, perHole](Call& in) {
                     if (each.event) {
                         in.db.run("DELETE FROM event_brackets WHERE event = ?", *each.event);
                         in.db.run("DELETE FROM closed_events WHERE event = ?", *each.event);
                     } else {
                         in.db.run(alone.c_str(), Calendar::firstEventOf(season),
                                   Calendar::firstEventOf(season + 1) - 1, each.quotedEvent, each.entrant);
                     }
                     if (each.player) recountSeasonPoints(in, season, static_cast<int>(*each.player), perHole);
                 });
    }
}

// Reads the board of each event of the season that is over and not yet closed, once, for the season points of its
// prize brackets.
void closeEvents(Call& call, const Calendar& calendar, int season) {
    const int current = Calendar::eventAt(call.now);
    for (int event = std::max(Calendar::firstEventOf(season), 0);
         event < std::min(Calendar::firstEventOf(season + 1), current); ++event) {
        if (call.db.number("SELECT 1 FROM closed_events WHERE event = ?", event)) continue;
        const EventBoard board(call, calendar, event);
        for (const Standing& each : board.top(board.field())) {
            if (const int points = seasonPointsFor(calendar, each.bracket); points != 0) {
                call.db.run("INSERT INTO event_brackets VALUES (?, ?, ?)", event, each.entrant, points);
            }
        }
        call.db.run("INSERT INTO closed_events VALUES (?)", event);
    }
}

} // namespace

SeasonBoard::SeasonBoard(Call& call, const Calendar& calendar, int season)
    : _call(call)
    , _calendar(calendar)
    , _season(season) {
    const int current = Calendar::eventAt(call.now);
    if (season < 0 || season > Calendar::seasonOf(current)) return;
    _open = true;
    mendStandingEvents(call, calendar, season);
    mendBrackets(call, calendar, season);
    closeEvents(call, calendar, season);
    mendRows();
    const int perHole = calendar.data()["season"]["points_per_hole"].asInt();
    // Up to the largest int, as the players' points stop there; of the brackets, only those whose points are sound,
    // which are all once they have been mended.
    std::map<int, int64_t> points;
    const auto add = [&points](int entrant, int64_t more) {
        points[entrant] = std::min<int64_t>(points[entrant] + more, static_cast<int64_t>(SEASON_POINTS.highest));
    };
    const Meaning::Range gophers = {-static_cast<double>(calendar.data()["gophers"].size()), -1};
    for (int event = std::max(Calendar::firstEventOf(season), 0);
         event < Calendar::firstEventOf(season + 1) && Calendar::startOf(event) <= call.now; ++event) {
        for (const Standing& gopher : gophersOf(calendar, event, call.now)) {
            add(gopher.entrant, int64_t{gopher.holesWon} * perHole);
        }
        if (event >= current) continue;
        for (auto row =
                 call.db.query("SELECT entrant, points FROM event_brackets WHERE event = ? AND entrant < 0", event);
             row.executeStep();) {
            const std::optional<int64_t> gopher = wholeWithin(row.getColumn(0), gophers);
            const std::optional<int64_t> won = wholeWithin(row.getColumn(1), SEASON_POINTS);
            if (gopher && won) add(static_cast<int>(*gopher), *won);
        }
    }
    for (const auto& [entrant, score] : points) {
        _gophers.push_back({.entrant = entrant, .score = static_cast<int>(std::max<int64_t>(score, 0))});
    }
    std::ranges::sort(_gophers, [this](const Standing& one, const Standing& other) { return isAhead(one, other); });
}

// Sets aside the season's rows, wherever they sort, that the database noted as of no account, each still there and
// still of none (the note of one that has since gone, or whose account came since, is dropped), and counts again the
// points that a damage left beyond what they mean, as the partial index of such rows finds them: so that none counts
// ahead of a player before the board comes to list it.
void SeasonBoard::mendRows() const {
    static const std::string noted = fmt::format(
        R"(SELECT quote(noted.player), entry.points, entry.player IS NOT NULL AND NOT {}
           FROM season_points_unnamed AS noted LEFT JOIN season_points AS entry
           ON entry.season = noted.season AND entry.player = noted.player
           WHERE noted.season = ?)",
        namesAccount("entry.player"));
    std::vector<std::pair<std::string, std::string>> unnamed;
    std::vector<std::string> gone;
    for (auto row = _call.db.query(noted.c_str(), _season); row.executeStep();) {
        if (row.getColumn(2).getInt() != 0) {
            unnamed.emplace_back(row.getColumn(0).getString(), textOf(row.getColumn(1)));
        } else {
            gone.push_back(row.getColumn(0).getString());
        }
    }
    for (const std::string& player : gone) {
        _call.db.run("DELETE FROM season_points_unnamed WHERE season = ? AND quote(player) = ?", _season, player);
    }
    setAsideUnnamed(unnamed);
    // Of a player past the ids of players, though a damage may have left an account at that id too, which no board
    // lists: as the partial index of such rows finds them.
    static const std::string pastThem = fmt::format(
        "SELECT quote(player), points FROM season_points INDEXED BY season_points_beyond WHERE season = ? AND {}",
        pastThePlayers("player"));
    std::vector<std::pair<std::string, std::string>> beyond;
    for (auto row = _call.db.query(pastThem.c_str(), _season); row.executeStep();) {
        beyond.emplace_back(row.getColumn(0).getString(), textOf(row.getColumn(1)));
    }
    setAsideUnnamed(beyond);
    static const std::string unsound =
        fmt::format("SELECT player, points FROM season_points INDEXED BY season_points_unsound WHERE season = ? AND {}",
                    unsoundSeasonPoints());
    std::vector<std::pair<int, std::string>> damaged;
    for (auto row = _call.db.query(unsound.c_str(), _season); row.executeStep();) {
        const std::optional<int64_t> player = wholeWithin(row.getColumn(0), PLAYER_ID);
        if (player && !wholeWithin(row.getColumn(1), SEASON_POINTS)) {
            damaged.emplace_back(static_cast<int>(*player), textOf(row.getColumn(1)));
        }
    }
    for (const auto& [player, kept] : damaged) mendSeasonPoints(_call, _calendar, _season, player, kept);
}

// Sets aside the season's rows read whose player names no account, as a damage may leave them, each by the player as
// it is stored: off the board and out of the counts ahead of the others.
void SeasonBoard::setAsideUnnamed(const std::vector<std::pair<std::string, std::string>>& unnamed) const {
    for (const auto& [player, points] : unnamed) {
        setAside(
            _call, "season_points", _season, 0, fmt::format("season={}, player={}, points={}", _season, player, points),
            fmt::format("the row of player {} in season {}", player, _season),
            fmt::format("its player {} names no player's account", player), [season = _season, player](Call& in) {
                in.db.run("DELETE FROM season_points WHERE season = ? AND quote(player) = ?", season, player);
                in.db.run("DELETE FROM season_points_unnamed WHERE season = ? AND quote(player) = ?", season, player);
            });
    }
}

// Of equal points, a gopher is ahead of a player, and the lower id of either ahead of the higher.
bool SeasonBoard::isAhead(const Standing& one, const Standing& other) const {
    if (one.score != other.score) return one.score > other.score;
    if (one.isPlayer() != other.isPlayer()) return !one.isPlayer();
    return one.entrant < other.entrant;
}

std::map<int, Standing> SeasonBoard::range(int first, int count) const {
    std::map<int, Standing> found;
    if (!_open || count <= 0) return found;
    // Each player stands at its own index among the players, plus the gophers ahead of it: those from `first` on are
    // among the players from as many before it as there are gophers.
    const int64_t skipped = std::max<int64_t>(int64_t{first} - std::ssize(_gophers), 0);
    const int64_t wanted = int64_t{first} + count - skipped;
    Standings board = _gophers;
    // Points that are set aside are counted again, and read again where they now stand; a row whose player names no
    // account is set aside, and the rows are read again without it.
    for (bool mended = false;;) {
        std::vector<std::pair<int, std::string>> damaged;
        std::vector<std::pair<std::string, std::string>> unnamed;
        for (auto row = _call.db.query(SEASON_PLAYERS.c_str(), _season, wanted, skipped); row.executeStep();) {
            const std::optional<int64_t> player = wholeWithin(row.getColumn(0), PLAYER_ID);
            if (!player || row.getColumn(3).getInt() == 0) {
                unnamed.emplace_back(row.getColumn(2).getString(), textOf(row.getColumn(1)));
            } else if (const std::optional<int64_t> points = wholeWithin(row.getColumn(1), SEASON_POINTS)) {
                board.push_back({.entrant = static_cast<int>(*player), .score = static_cast<int>(*points)});
            } else {
                damaged.emplace_back(static_cast<int>(*player), textOf(row.getColumn(1)));
            }
        }
        if (!unnamed.empty()) {
            setAsideUnnamed(unnamed);
            board = _gophers;
            continue;
        }
        if (damaged.empty() || mended) break;
        for (const auto& [player, kept] : damaged) mendSeasonPoints(_call, _calendar, _season, player, kept);
        board = _gophers;
        mended = true;
    }
    std::ranges::sort(board, [this](const Standing& one, const Standing& other) { return isAhead(one, other); });
    int64_t players = skipped;
    int gophers = 0;
    bool known = skipped == 0;
    for (const Standing& each : board) {
        const int64_t index = players + gophers;
        // Of the gophers ahead of the first player read, the players ahead are not all read: they stand before
        // `first`. Those behind the last stand after what was asked for, unless it is the end of the board.
        const bool placed = each.isPlayer() || known;
        if (each.isPlayer()) {
            known = true;
            ++players;
        } else {
            ++gophers;
        }
        if (placed && index >= first && index < int64_t{first} + count) {
            found[static_cast<int>(index)] =
                withTier(_calendar.data()["season"]["tiers"], each, static_cast<int>(index));
        }
    }
    return found;
}

std::optional<std::pair<int, Standing>> SeasonBoard::placeOf(int playerId) const {
    if (!_open) return std::nullopt;
    std::optional<std::string> damaged;
    const std::optional<int64_t> points = [&]() -> std::optional<int64_t> {
        auto row =
            _call.db.query("SELECT points FROM season_points WHERE season = ? AND player = ?", _season, playerId);
        if (!row.executeStep()) return std::nullopt;
        const std::optional<int64_t> sound = wholeWithin(row.getColumn(0), SEASON_POINTS);
        if (!sound) damaged = textOf(row.getColumn(0));
        return sound;
    }();
    if (damaged) mendSeasonPoints(_call, _calendar, _season, playerId, *damaged);
    if (!points) return std::nullopt;
    Standing own{.entrant = playerId, .score = static_cast<int>(*points)};
    const int64_t playersAhead = _call.db.number(SEASON_AHEAD, _season, *points, playerId).value_or(0);
    const auto gophersAhead =
        std::ranges::count_if(_gophers, [&](const Standing& gopher) { return isAhead(gopher, own); });
    const int index = static_cast<int>(playersAhead + gophersAhead);
    own.bracket = tierAt(_calendar.data()["season"]["tiers"], index);
    return std::pair(index, own);
}

Standings seasonStandings(Call& call, const Calendar& calendar, int season) {
    const int current = Calendar::eventAt(call.now);
    if (season < 0 || season > Calendar::seasonOf(current)) return {};
    const Value& rules = calendar.data()["season"];
    std::map<int, int> points;
    for (int event = Calendar::firstEventOf(season); event < Calendar::firstEventOf(season + 1); ++event) {
        for (const Standing& each : tournamentStandings(call, calendar, event)) {
            points[each.entrant] += each.holesWon * rules["points_per_hole"].asInt();
            if (event < current) points[each.entrant] += seasonPointsFor(calendar, each.bracket);
        }
    }

    Standings standings;
    for (const auto& [entrant, score] : points) standings.push_back({.entrant = entrant, .score = score});
    std::ranges::stable_sort(standings, std::greater(), &Standing::score);
    for (int index = 0; index < std::ssize(standings); ++index) {
        standings[index].bracket = tierAt(rules["tiers"], index);
    }
    return standings;
}

std::vector<int> eventsPlayed(Call& call) {
    // Up to the last that the present can reach; a win of an event that is none, as a damage may leave it, is set
    // aside as it is read.
    const Meaning::Range known = eventIds();
    std::vector<int> events;
    std::vector<std::pair<int64_t, std::string>> damaged;
    for (auto row = call.db.query(
             "SELECT DISTINCT event, game FROM tournament_wins WHERE player = ? AND submitted ORDER BY event",
             call.player().id);
         row.executeStep();) {
        if (const std::optional<int64_t> event = wholeWithin(row.getColumn(0), known)) {
            if (events.empty() || events.back() != *event) events.push_back(static_cast<int>(*event));
        } else {
            damaged.emplace_back(row.getColumn(1).getInt64(), textOf(row.getColumn(0)));
        }
    }
    const int playerId = call.player().id;
    for (const auto& [game, event] : damaged) {
        setAside(call, "tournament_wins", game, playerId, fmt::format("game={}, event={}", game, event),
                 fmt::format("a win of player {}", playerId), outsideOf("event", event, known),
                 [game](Call& in) { in.db.run("DELETE FROM tournament_wins WHERE game = ?", game); });
    }
    return events;
}

std::optional<int> indexOf(const Standings& standings, int entrant) {
    const auto found = std::ranges::find(standings, entrant, &Standing::entrant);
    if (found == standings.end()) return std::nullopt;
    return static_cast<int>(found - standings.begin());
}

int percentileAt(const Standings& standings, int index) {
    return percentileAt(index, static_cast<int>(standings.size()));
}

int percentileAt(int index, int field) {
    return static_cast<int>((100 * int64_t{index + 1} + field - 1) / field);
}

msg::UserID publicId(Call& call, const Calendar& calendar, const Standing& standing) {
    if (standing.isPlayer()) return publicId(call, standing.entrant);
    msg::UserID id;
    id.set_user_id(calendar.data()["gophers"].at(-standing.entrant - 1).asString());
    id.set_user_id_type(msg::UserID::WIZZLETAG);
    return id;
}

int seasonPointsFor(const Calendar& calendar, std::optional<int> bracket) {
    return bracket ? calendar.data()["season"]["points_per_bracket"].at(*bracket).asInt() : 0;
}

msg::SeasonPointsInfo seasonPointsInfo(const Calendar& calendar, int season, int points) {
    msg::SeasonPointsInfo info;
    info.set_season_points_earned(points);
    info.set_season_icon_index(calendar.emblemOf(season) + 1);
    info.set_season_id(season);
    info.set_sanctioned(true);
    return info;
}

} // namespace server
