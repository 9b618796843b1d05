// One season as the server defines it, with the player's standing in it.
#include "pelmo/model/tournaments/Season.h"

#include "pelmo/core/LocalizedStrings.h"

#include <algorithm>

// Wraps the server's season message and keeps it whole, so that each getter reads names, dates,
// tiers or points straight from it. The player's standing is kept apart from the message: score
// and tier start as UNKNOWN and are filled in later by SetPlayerData.
Season::Season(msg::SeasonData data)
    : _seasonData(std::move(data)) {}

std::string Season::GetName() const {
    return LocalizedStrings::localizeRemoteString(_seasonData.name());
}

Date Season::GetStartDate() const {
    return {Value(_seasonData.start_time()).asInt64()};
}

Date Season::GetEndDate() const {
    return {Value(_seasonData.end_time()).asInt64()};
}

const msg::SeasonRank* Season::GetRank(int tier) const {
    const auto& ranks = GetRanks();
    const auto found = std::find_if(ranks.begin(), ranks.end(), [&](const auto& each) { return each.rank() == tier; });
    return found == ranks.end() ? nullptr : &*found;
}

int Season::GetPointsForRank(int rank) const {
    const auto& points = _seasonData.points_for_tournee_win();
    // Ranks count from 1 and the list from 0, so rank 1 reads points[0]. With three entries, ranks
    // 0 and 4 both give 0.
    return rank >= 1 && rank <= points.size() ? points[rank - 1] : 0;
}

void Season::SetPlayerData(const msg::GetSeasonPlayerDataReply& reply) {
    if (reply.has_score() && reply.score() != UNKNOWN) _playerScore = reply.score();
    if (reply.has_prize_tier() && reply.prize_tier() != UNKNOWN) _playerPrizeTier = reply.prize_tier();
}
