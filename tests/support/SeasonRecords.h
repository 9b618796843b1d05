// Season records as the server sends them, for the seasons' tests and the gallery's pictures of them.
#pragma once

#include "messages/JsonRecords.h"
#include "messages/proto/seasons.pb.h"

namespace season_records {

// The scores of a tier that holds the player, Zoé, between two neighbours: at a place inside the tier, for the top
// tier's places are 1 to 5 and the third's 13 to 22.
inline msg::GetSeasonScoresReply ownTier(int tier) {
    auto reply = msg::fromJson<msg::GetSeasonScoresReply>(R"({"rank_scores": [{}],
        "player_score": {"place": 4, "score": 900, "accountid": 7, "name": "Zoé", "name_type": 6},
        "neighbor_scores": [{"score": 1000, "name": "Nibbles", "name_type": 6},
                            {"score": 800, "name": "Divot", "name_type": 6}]})");
    reply.mutable_rank_scores(0)->set_rank(tier);
    reply.mutable_player_score()->set_place(tier == 1 ? 4 : 15);
    return reply;
}

} // namespace season_records
