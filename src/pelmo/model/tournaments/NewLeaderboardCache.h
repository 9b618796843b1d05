// The leaderboards of the current event's tournaments, fetched once and kept with their players' names.
#pragma once

#include "pelmo/model/tournaments/NewLeaderboardPlayer.h"

#include <vector>

class Tournament;

namespace NewLeaderboardCache {

using Rows = std::vector<Ref<NewLeaderboardPlayer>>;

// Gives the top rows, at once or after a fetch. Null when the tournament has not started, nobody has played or the
// fetch fails. A new request replaces the callback of one that is still waiting.
void getLeadersForTournament(const Ref<Tournament>& tournament, const Callback<const Rows*>& callback);
// A board that was fetched after its tournament's end is final, and stays.
void clearCacheForTournament(const Ref<Tournament>& tournament);
void resetCache();

// The player's standing on a fetched board; 0 without one.
int getPlayerRank(int tournamentID);
int getPlayerScore(int tournamentID);
int getPlayerStars(int tournamentID);
int getPlayerPercentile(int tournamentID);
// The prize bracket, from 0.
int getPlayerTier(int tournamentID);
// Up to four rows, the player's among them; empty for none.
Rows getPlayerNeighbors(int tournamentID);
// The player's row among the neighbours and among the top rows; -1 for none.
int getPlayerNeighborScoreIndex(int tournamentID);
int getPlayerLeaderScoreIndex(int tournamentID);

// "big red fox" gives "BIG R. F.".
std::string formatPlayerName(const std::string& name);
std::string getFormattedCurrentPlayerName();

} // namespace NewLeaderboardCache
