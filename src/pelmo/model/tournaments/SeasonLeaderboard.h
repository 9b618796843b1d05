// A season's leaderboard by prize tiers, with the player's newest points worked in and the rows' names looked up.
#pragma once

#include "base/Callback.h"
#include "messages/proto/seasons.pb.h"

#include <map>
#include <optional>
#include <vector>

// One for each opening of the season dashboard, which owns it.
class SeasonLeaderboard : public RefCounted {
public:
    // Asks the server, without retries, and tells whether the board came.
    void request(int seasonID, const Callback<bool>& onReceived);
    void onScoreDataReceived(msg::GetSeasonScoresReply reply);
    // Answers and names that are still under way call nobody from now on.
    void cleanup();

    bool hasScoreData() const { return _hasScoreData; }
    // Tiers count from 1. Null for one without rankings.
    const msg::SeasonRankScoreData* getScoreDataForRank(int tier) const;
    // Null without one.
    const msg::SeasonScore* playerScore() const { return _playerScore ? &*_playerScore : nullptr; }
    // Never the player's own row.
    const std::vector<msg::SeasonScore>& neighborScores() const { return _neighborScores; }
    // The player's tier; -1 when unknown.
    int playerRank() const { return _playerRank; }

    // "???" for null, and for a name that has not been found.
    std::string getNameForScore(const msg::SeasonScore* score) const;
    // Looks up the names of the tier's rows. Calls back later, once, and only when some were missing.
    void findNames(int tier, const Callback<>& onFound);

private:
    class FriendLookup;

    void reconcilePlayerScoreWithCache(msg::GetSeasonScoresReply& reply);

    bool _enabled = true;
    bool _hasScoreData = false;
    std::vector<msg::SeasonRankScoreData> _scoreData;
    std::optional<msg::SeasonScore> _playerScore;
    std::vector<msg::SeasonScore> _neighborScores;
    int _playerRank = -1;
    // By the rows' `name`, which is a user id.
    std::map<std::string, std::string> _playerNames;
};
