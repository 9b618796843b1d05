// One season as the server defines it, with the player's standing in it.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"
#include "messages/proto/seasons.pb.h"

class Season : public RefCounted {
public:
    static constexpr int UNKNOWN = -1;

    explicit Season(msg::SeasonData data);

    int GetID() const { return _seasonData.season_id(); }
    // In the player's language, when the server names a string key.
    std::string GetName() const;
    Date GetStartDate() const;
    Date GetEndDate() const;
    // The prize tiers, the best first.
    const auto& GetRanks() const { return _seasonData.ranks(); }
    // Tiers count from 1. Null for one that the season lacks.
    const msg::SeasonRank* GetRank(int tier) const;
    int GetPointsForHole() const { return _seasonData.points_per_hole_won(); }
    // For finishing a tournament in that prize bracket, from 1.
    int GetPointsForRank(int rank) const;
    // Of icon_metaTournee.
    int GetMedalFrame() const { return _seasonData.icon_index(); }

    // The standing has been asked for since the last score was submitted.
    bool GetLastCheckedScore() const { return _recentlyCheckedScore; }
    void SetLastCheckedScore(bool checked) { _recentlyCheckedScore = checked; }
    bool HasPlayerData() const { return _playerScore != UNKNOWN && _playerPrizeTier != UNKNOWN; }
    int GetPlayerScore() const { return _playerScore; }
    int GetPlayerTier() const { return _playerPrizeTier; }
    // A value that the reply does not know stays as it was.
    void SetPlayerData(const msg::GetSeasonPlayerDataReply& reply);

private:
    msg::SeasonData _seasonData;
    bool _recentlyCheckedScore = false;
    int _playerScore = UNKNOWN;
    int _playerPrizeTier = UNKNOWN;
};
