// Seasons: their definition, their leaderboard and their prizes.
#include "server/features/Seasons.h"

#include <algorithm>

#include "messages/proto/game_data.pb.h"
#include "messages/proto/seasons.pb.h"
#include "server/Call.h"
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
    const Standings standings = seasonStandings(call, calendar, currentSeason(call));
    msg::GetSeasonPlayerDataReply reply;
    reply.set_season_id(currentSeason(call));
    const auto own = indexOf(standings, call.player().id);
    const auto tier = own ? standings[*own].bracket : std::nullopt;
    reply.set_score(own ? standings[*own].score : -1);
    reply.set_prize_tier(tier ? *tier + 1 : -1);
    return reply;
}

msg::GetSeasonScoresReply getScores(Call& call, const Calendar& calendar, int season) {
    const Standings standings = seasonStandings(call, calendar, season);
    const int field = static_cast<int>(standings.size());
    const auto fill = [&](msg::SeasonScore* row, int place) {
        const Standing& standing = standings[place - 1];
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
        const int lastListed = std::min({rank.top() + TOP_ROWS - 1, rank.bottom(), field});
        for (int place = rank.top(); place <= lastListed; ++place) fill(tier.add_top_scores(), place);
        if (rank.bottom() <= field) fill(tier.mutable_last_score(), rank.bottom());
    }
    if (const auto own = indexOf(standings, call.player().id)) {
        fill(reply.mutable_player_score(), *own + 1);
        const int first = std::max(*own - 1, 0);
        for (int index = first; index < std::min(first + NEIGHBORS, field); ++index) {
            if (index != *own) fill(reply.add_neighbor_scores(), index + 1);
        }
    }
    return reply;
}

void offerSeasonPrize(Call& call, const Calendar& calendar, int season) {
    const Standings standings = seasonStandings(call, calendar, season);
    const auto index = indexOf(standings, call.player().id);
    if (!index) return;
    const Standing& own = standings[*index];
    if (!own.bracket) return;

    const Value& tier = calendar.data()["season"]["tiers"].at(*own.bracket);
    msg::ClaimPrizeReply award;
    award.set_reason(msg::ClaimPrize::SEASON);
    award.set_id(season);
    *award.add_prize() = makePrize(tier["prize"].asInt(), tier["quantity"].asInt(), msg::Prize::SEASON);
    award.mutable_prize(0)->set_leaderboard_rank(*index + 1);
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
