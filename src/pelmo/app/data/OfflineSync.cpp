// Sends the stored games, one batch at a time.
#include "pelmo/app/data/OfflineSync.h"

#include "messages/proto/play.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/player/OfflineGames.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/console/Console.h"

namespace OfflineSync {
namespace {

constexpr size_t BATCH_SIZE = 50;

void onAnswer(const ServerError* error, const msg::SyncOfflinePlayReply* reply, const msg::SyncOfflinePlay& request) {
    TolvanePelmo::SyncOfflinePlaySent = false;
    if (error) return Console::error("error sync'ing offline play " + error->toString());
    OfflineGames::remove({request.offline_games().begin(), request.offline_games().end()});
    syncOfflinePlay();

    // The balance holds the grant already, so the dialog that announces it later adds nothing; until then lives,
    // items and tokens are the server's, and the tokens can be spent.
    if (reply->new_tokens() > 0) PlayerItems::deltaTokens += reply->new_tokens();
    if (reply->has_player_info()) PlayerItems::updateFromPlayerInfo(reply->player_info());
    // Until the last batch is in, the server knows less than the device does.
    if (reply->has_player_progress() && !TolvanePelmo::SyncOfflinePlaySent) {
        const auto& holes = reply->player_progress().holes_played();
        PlayerItems::setHolesPlayed({holes.begin(), holes.end()});
    }
    MapView::port().update();
}

} // namespace

void syncOfflinePlay() {
    if (!ServerGate::hasServerSession() || TolvanePelmo::SyncOfflinePlaySent) return;
    msg::SyncOfflinePlay request;
    for (auto& game : OfflineGames::waiting(BATCH_SIZE)) *request.add_offline_games() = std::move(game);
    if (request.offline_games().empty()) return;
    TolvanePelmo::SyncOfflinePlaySent = true;
    ServerGate::sendMessage(std::move(request), &onAnswer);
}

} // namespace OfflineSync
