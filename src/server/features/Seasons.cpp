// Seasons: their definition, their leaderboard and their prizes.
#include "server/features/Seasons.h"

#include <algorithm>
#include <string>

#include "messages/proto/game_data.pb.h"
#include "messages/proto/seasons.pb.h"
#include <fmt/format.h>

#include "server/Call.h"
#include "server/features/Accounts.h"
#include "server/features/Calendar.h"
#include "server/features/Prizes.h"
#include "server/features/Standings.h"

namespace server {
namespace {

constexpr int TOP_ROWS = 4;
// With the player's own.
constexpr int NEIGHBORS = 3;

int currentSeason(const Call& call) {
    return Calendar::seasonOf(Calendar::eventAt(call.now));
}

double startOfSeason(int season) {
    return static_cast<double>(Calendar::startOf(Calendar::firstEventOf(season)));
}

msg::SeasonData describeSeason(const Calendar& calendar, int season) {
    const Value& rules = calendar.data()["season"];
    msg::SeasonData data;
    data.set_season_id(season);
    data.set_name(rules["names"].at(calendar.emblemOf(season)).asString());
    data.set_icon_index(calendar.emblemOf(season) + 1);
    data.set_start_time(startOfSeason(season));
    data.set_end_time(startOfSeason(season + 1));
    data.set_live(true);
    data.set_points_per_hole_won(rules["points_per_hole"].asInt());
    for (const Value& points : rules["points_per_bracket"].items()) data.add_points_for_tournee_win(points.asInt());

    int placesAbove = 0;
    for (const Value& tier : rules["tiers"].items()) {
        msg::SeasonRank& rank = *data.add_ranks();
        rank.set_rank(data.ranks_size());
        rank.set_top(placesAbove + 1);
        rank.set_bottom(placesAbove = tier["bottom"].asInt());
        rank.set_prize(tier["prize"].asInt());
        rank.set_quantity(tier["quantity"].asInt());
    }
    return data;
}

msg::GetSeasonPlayerDataReply getPlayerData(Call& call, const Calendar& calendar) {
    const auto own = SeasonBoard(call, calendar, currentSeason(call)).placeOf(call.player().id);
    msg::GetSeasonPlayerDataReply reply;
    reply.set_season_id(currentSeason(call));
    const auto tier = own ? own->second.bracket : std::nullopt;
    reply.set_score(own ? own->second.score : -1);
    reply.set_prize_tier(tier ? *tier + 1 : -1);
    return reply;
}

msg::GetSeasonScoresReply getScores(Call& call, const Calendar& calendar, int season) {
    const SeasonBoard board(call, calendar, season);
    const auto fill = [&](msg::SeasonScore* row, int place, const Standing& standing) {
        const msg::UserID id = publicId(call, calendar, standing);
        row->set_place(place);
        row->set_score(standing.score);
        row->set_accountid(standing.entrant);
        row->set_name(id.user_id());
        row->set_name_type(id.user_id_type());
    };

    msg::GetSeasonScoresReply reply;
    const msg::SeasonData data = describeSeason(calendar, currentSeason(call));
    for (const msg::SeasonRank& rank : data.ranks()) {
        msg::SeasonRankScoreData& tier = *reply.add_rank_scores();
        tier.set_rank(rank.rank());
        const int listed = std::min(TOP_ROWS, rank.bottom() - rank.top() + 1);
        for (const auto& [index, standing] : board.range(rank.top() - 1, listed)) {
            fill(tier.add_top_scores(), index + 1, standing);
        }
        for (const auto& [index, standing] : board.range(rank.bottom() - 1, 1)) {
            fill(tier.mutable_last_score(), index + 1, standing);
        }
    }
    if (const auto own = board.placeOf(call.player().id)) {
        const auto& [index, standing] = *own;
        fill(reply.mutable_player_score(), index + 1, standing);
        for (const auto& [near, each] : board.range(std::max(index - 1, 0), NEIGHBORS)) {
            if (near != index) fill(reply.add_neighbor_scores(), near + 1, each);
        }
    }
    return reply;
}

void offerSeasonPrize(Call& call, const Calendar& calendar, int season) {
    const auto place = SeasonBoard(call, calendar, season).placeOf(call.player().id);
    if (!place || !place->second.bracket) return;
    const int index = place->first;
    const Standing& own = place->second;

    const Value& tier = calendar.data()["season"]["tiers"].at(*own.bracket);
    msg::ClaimPrizeReply award;
    award.set_reason(msg::ClaimPrize::SEASON);
    award.set_id(season);
    *award.add_prize() = makePrize(tier["prize"].asInt(), tier["quantity"].asInt(), msg::Prize::SEASON);
    award.mutable_prize(0)->set_leaderboard_rank(index + 1);
    award.set_season_points(own.score);
    award.set_season_icon_index(calendar.emblemOf(season) + 1);
    *award.mutable_season_point_info() = seasonPointsInfo(calendar, season, own.score);
    offerPrize(call, call.player().id, award);
}

void offerSeasonPrizes(Call& call, const Calendar& calendar) {
    for (const int event : eventsPlayed(call)) {
        const int season = Calendar::seasonOf(event);
        if (season < currentSeason(call) && call.player().firstTime("season:" + std::to_string(season))) {
            offerSeasonPrize(call, calendar, season);
        }
    }
}

} // namespace

void addSeasons(Registry& registry, const std::shared_ptr<const Calendar>& calendar) {
    // Each player's season points, kept by the database itself as the standings of its events change: the points of
    // the holes won at once, and those of a prize bracket once its event is over and closed (`SeasonBoard`), to the
    // largest int at most. A standing of a closed event that changes opens it again. A database that had none takes
    // them as it opens, and one that an older server kept takes these triggers in place of its own.
    // A bracket whose points a damage left beyond what they mean took nothing off, as it never added them: its
    // player's points are counted again as it is set aside.
    registry.addTables(fmt::format(R"(
        CREATE TABLE IF NOT EXISTS season_rules (points_per_hole INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS closed_events (event INTEGER PRIMARY KEY);
        CREATE TABLE IF NOT EXISTS event_brackets (
            event INTEGER, entrant INTEGER, points INTEGER NOT NULL, PRIMARY KEY (event, entrant)) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS season_points (
            season INTEGER, player INTEGER, holes INTEGER NOT NULL, bonus INTEGER NOT NULL, points INTEGER NOT NULL,
            PRIMARY KEY (season, player)) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS season_points_by_points ON season_points (season, points DESC, player);
        INSERT OR IGNORE INTO season_points
            SELECT (event + 7) / 14, player, sum(holes), 0, 0
            FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_schema
                                             WHERE type = 'trigger' AND name = 'season_points_of_new_standing'))
            CROSS JOIN event_standings GROUP BY 1, player;
        DROP TRIGGER IF EXISTS season_points_of_new_standing;
        DROP TRIGGER IF EXISTS season_points_of_removed_standing;
        DROP TRIGGER IF EXISTS season_points_of_new_bracket;
        DROP TRIGGER IF EXISTS season_points_of_removed_bracket;
        CREATE TRIGGER season_points_of_new_standing AFTER INSERT ON event_standings
        WHEN NOT ({3}) BEGIN
            INSERT OR IGNORE INTO season_points VALUES ((NEW.event + 7) / 14, NEW.player, 0, 0, 0);
            UPDATE season_points
                SET holes = holes + NEW.holes,
                    points = min(points + NEW.holes * coalesce((SELECT points_per_hole FROM season_rules), 0),
                                 2147483647)
                WHERE season = (NEW.event + 7) / 14 AND player = NEW.player;
        END;
        CREATE TRIGGER season_points_of_removed_standing AFTER DELETE ON event_standings
        WHEN NOT ({4}) BEGIN
            DELETE FROM event_brackets
                WHERE event = OLD.event AND EXISTS (SELECT 1 FROM closed_events WHERE event = OLD.event);
            DELETE FROM closed_events WHERE event = OLD.event;
            UPDATE season_points
                SET holes = holes - OLD.holes,
                    points = max(points - OLD.holes * coalesce((SELECT points_per_hole FROM season_rules), 0), 0)
                WHERE season = (OLD.event + 7) / 14 AND player = OLD.player;
            DELETE FROM season_points WHERE season = (OLD.event + 7) / 14 AND player = OLD.player AND holes <= 0;
        END;
        CREATE TRIGGER season_points_of_new_bracket AFTER INSERT ON event_brackets
        WHEN NEW.entrant > 0 AND NOT ({2}) BEGIN
            UPDATE season_points SET bonus = bonus + NEW.points, points = min(points + NEW.points, 2147483647)
                WHERE season = (NEW.event + 7) / 14 AND player = NEW.entrant;
        END;
        CREATE TRIGGER season_points_of_removed_bracket AFTER DELETE ON event_brackets
        WHEN OLD.entrant > 0 AND NOT ({0}) BEGIN
            UPDATE season_points SET bonus = bonus - OLD.points, points = max(points - OLD.points, 0)
                WHERE season = (OLD.event + 7) / 14 AND player = OLD.entrant;
        END;
        DROP INDEX IF EXISTS event_brackets_unsound;
        CREATE INDEX IF NOT EXISTS event_brackets_damaged ON event_brackets (event) WHERE {1})",
                                   unsoundBracket("OLD"), unsoundBracket(""), unsoundBracket("NEW"),
                                   unsoundStandingEvent("NEW"), unsoundStandingEvent("OLD")));
    // The rows whose players are no accounts, noted by the database as they are written, and those whose points a
    // damage left beyond what they mean, by a partial index, so that the board finds them wherever they sort. A
    // database that had no such note notes them once as it opens.
    registry.addTables(
        notesOfDamagedRows("season_points", "season", "player", "season_points_unsound", unsoundSeasonPoints()));
    // And those whose players lie past the ids of players, though a damage may have left an account at one too.
    registry.addTables(fmt::format("CREATE INDEX IF NOT EXISTS season_points_beyond ON season_points (season) WHERE {}",
                                   pastThePlayers("player")));
    // The points of a hole as the settings give them, with every season's counted again when they change.
    const std::string perHole = std::to_string(calendar->data()["season"]["points_per_hole"].asInt());
    registry.addTables("UPDATE season_points SET points = min(holes * " + perHole +
                       " + bonus, 2147483647) WHERE NOT EXISTS "
                       "(SELECT 1 FROM season_rules WHERE points_per_hole = " +
                       perHole +
                       "); "
                       "DELETE FROM season_rules WHERE points_per_hole <> " +
                       perHole +
                       "; "
                       "INSERT INTO season_rules SELECT " +
                       perHole + " WHERE NOT EXISTS (SELECT 1 FROM season_rules)");
    registry.handle<msg::GetCurrentSeasonData>([calendar](Call& call, const msg::GetCurrentSeasonData&) {
        msg::GetCurrentSeasonDataReply reply;
        *reply.mutable_season() = describeSeason(*calendar, currentSeason(call));
        return reply;
    });
    registry.handle<msg::GetSeasonPlayerData>(
        [calendar](Call& call, const msg::GetSeasonPlayerData&) { return getPlayerData(call, *calendar); });
    registry.handle<msg::GetSeasonScores>([calendar](Call& call, const msg::GetSeasonScores& request) {
        return getScores(call, *calendar, request.id());
    });
    registry.onGameData.add([calendar](Call& call, msg::GetGameDataReply&) { offerSeasonPrizes(call, *calendar); });
}

} // namespace server
