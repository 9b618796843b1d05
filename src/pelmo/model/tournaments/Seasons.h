// The holder of the current season, in which tournament results add up.
#pragma once

#include "base/Callback.h"

class Season;

namespace msg {
class GetCurrentSeasonDataReply;
}

namespace Seasons {

inline bool hasUnlockedSeasons() {
    return true;
}
bool hasCurrentSeason();
// Empty until the server has named one.
Ref<Season> getCurrentSeason();

void syncWithServer();
// A season in the reply replaces the current one, along with the player's standing.
void onSyncServer(const msg::GetCurrentSeasonDataReply& reply);
// Fetches the standing, once between two submitted scores. The completion always runs, perhaps at once.
void fetchSeasonPlayerData(const Callback<>& onComplete = {}, bool showSpinner = true);

} // namespace Seasons
