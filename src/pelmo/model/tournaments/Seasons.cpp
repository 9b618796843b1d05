// The holder of the current season, in which tournament results add up.
#include "pelmo/model/tournaments/Seasons.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/model/tournaments/Season.h"
#include "pelmo/net/ServerGate.h"

namespace Seasons {
namespace {

// The one piece of state behind these functions. syncWithServer and onSyncServer put a season in,
// and fetchSeasonPlayerData adds the standing to the season that is held when the answer comes.
struct Holder {
    Ref<Season> currentSeason;
};

std::string complaint(const ServerError& error) {
    return "NetError when fetching season data: " + error.toString();
}

} // namespace

bool hasCurrentSeason() {
    return static_cast<bool>(getCurrentSeason());
}

Ref<Season> getCurrentSeason() {
    return immortal<Holder>().currentSeason;
}

void syncWithServer() {
    const auto onReply = [](const ServerError* error, const msg::GetCurrentSeasonDataReply* reply) {
        error ? Log::debug(complaint(*error)) : onSyncServer(*reply);
    };
    ServerGate::sendMessage(msg::GetCurrentSeasonData(), onReply);
}

void onSyncServer(const msg::GetCurrentSeasonDataReply& reply) {
    // The new Season starts without a standing and unchecked, so the next fetchSeasonPlayerData
    // asks the server again. A reply without a season leaves the present one in place.
    if (reply.has_season()) immortal<Holder>().currentSeason = make<Season>(reply.season());
}

void fetchSeasonPlayerData(const Callback<>& onComplete, bool showSpinner) {
    const auto season = getCurrentSeason();
    if (!season || season->GetLastCheckedScore()) return onComplete();

    if (showSpinner) Alerts::port().showSpinner();
    // Set before the answer is in, so that a second call in the meantime completes at once and
    // sends no second message.
    season->SetLastCheckedScore(true);
    const auto onReply = [showSpinner, done = onComplete.retained()](const ServerError* error,
                                                                     const msg::GetSeasonPlayerDataReply* reply) {
        if (showSpinner) Alerts::port().clearSpinner();
        if (error) {
            // The season may have been replaced while the request was under way, so the current
            // one is read anew. If season 7 was asked about and 8 is held by now, the reply is
            // dropped.
            Log::error(complaint(*error));
        } else if (getCurrentSeason()->GetID() == reply->season_id()) {
            getCurrentSeason()->SetPlayerData(*reply);
        }
        // Runs after an error or a dropped reply too, since callers wait for it.
        done();
    };
    ServerGate::sendMessage(msg::GetSeasonPlayerData(), onReply);
}

} // namespace Seasons
