// Sends the stored games, one batch at a time, and watches for the network while they wait.
#include "pelmo/app/data/OfflineSync.h"

#include "base/Immortal.h"
#include "messages/proto/play.pb.h"
#include "pelmo/app/data/Refresh.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/player/EndGameManager.h"
#include "pelmo/model/player/OfflineGames.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

#include <utility>
#include <vector>

namespace OfflineSync {
namespace {

constexpr size_t BATCH_SIZE = 50;
// While games wait and the network is down, or their upload has failed, it is tried again after so long.
constexpr double CHECK_AGAIN_MS = 20'000;

void checkAgain();

struct State {
    State()
        : netWatch(TolvanePelmo::Singleton().addEventListener(GameEvents::NET_AVAILABLE_UPDATED,
                                                              [](Event&) { onNetAvailableUpdated(); })) {}
    // A running timer outlives its handle.
    ~State() { timer->stop(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // A network that comes back is heard of from whichever request finds it first.
    static void onNetAvailableUpdated();

    Ref<platform::Timer> timer = make<platform::Timer>(CHECK_AGAIN_MS, &checkAgain);
    bool online = TolvanePelmo::netAvailable();
    // Those who wait for the games held back, in the order in which they asked.
    std::vector<Callback<bool>> waiters;
    Subscription netWatch;
};

State& state() {
    return immortal<State>();
}

void State::onNetAvailableUpdated() {
    const bool wasOnline = std::exchange(state().online, TolvanePelmo::netAvailable());
    // After the answer that told of it has been handled. A hole in play sends them before its end.
    if (!wasOnline && state().online && !HoleInPlay::port().inProgress()) platform::post(&syncOfflinePlay);
}

// Only a player who has somewhere to send is waited for: one who has had a session in this run, or who signs in
// when the network is there, as a game launched with the network down has not yet; a guest below the holes that
// make an account has nowhere to send.
bool hadSession() {
    if (ServerGate::server() && ServerGate::server()->connected() && ServerGate::server()->getSessionID() != 0) {
        return true;
    }
    return LoginHelper::isLoggedIn() ||
           std::cmp_greater_equal(PlayerItems::getCurrentHoleID(), GameSettings::GuestLoginHoleThreshold);
}

void watch() {
    if (OfflineGames::anyWaiting() && hadSession()) {
        if (!state().timer->running()) state().timer->start();
    } else {
        state().timer->stop();
    }
}

void checkAgain() {
    if (!OfflineGames::anyWaiting() || !hadSession()) return;
    // What the player holds stays as it is while a hole is played; the hole's end sends the games before its own.
    if (HoleInPlay::port().inProgress()) return watch();
    if (ServerGate::hasServerSession()) return syncOfflinePlay();
    // Not told to the player: the games wait without a word, as they did while the network was down.
    ServerGate::ensureNetAvailable(
        [](bool available) {
            if (!available) return watch();
            if (ServerGate::hasServerSession()) return syncOfflinePlay();
            // A game that has not signed in since its launch does so, and the loading that follows sends the games;
            // should the sign-in fail, they are checked for again.
            watch();
            // The launch signs in by itself until the game has come to its map.
            if (TolvanePelmo::GotToTitleScreen) Refresh::refreshAfterSleep(true, false);
        },
        false, true);
}

void settleWaiters(bool sent) {
    for (const Callback<bool>& waiter : std::exchange(state().waiters, {})) waiter(sent);
}

void onAnswer(const ServerError* error, const msg::SyncOfflinePlayReply* reply, const msg::SyncOfflinePlay& request) {
    TolvanePelmo::SyncOfflinePlaySent = false;
    if (error) {
        Console::error("error sync'ing offline play " + error->toString());
        watch();
        return settleWaiters(false);
    }
    OfflineGames::remove({request.offline_games().begin(), request.offline_games().end()});
    syncOfflinePlay();

    // The balance holds the grant already, so the dialog that announces it later adds nothing; until then lives,
    // items and tokens are the server's, and the tokens can be spent.
    if (reply->new_tokens() > 0) PlayerItems::deltaTokens += reply->new_tokens();
    if (reply->has_player_info()) {
        PlayerItems::updateFromPlayerInfo(reply->player_info());
        // The answer may come while a screen holds the top bar's counters for its own flights, as a hole's result
        // does: the balance is the server's now, and a token still on its way lands on it without adding more. Lives
        // are left to their screens, which count a prize in before the wallet holds it.
        TopBar::port().forceUpdateTokens();
    }
    // Until the last batch is in, the server knows less than the device does.
    if (reply->has_player_progress() && !TolvanePelmo::SyncOfflinePlaySent) {
        const auto& holes = reply->player_progress().holes_played();
        PlayerItems::setHolesPlayed({holes.begin(), holes.end()});
    }
    MapView::port().update();
    if (!TolvanePelmo::SyncOfflinePlaySent) settleWaiters(!OfflineGames::anyWaiting());
}

} // namespace

void syncOfflinePlay() {
    state();
    if (TolvanePelmo::SyncOfflinePlaySent) return;
    if (!ServerGate::hasServerSession()) return watch();
    msg::SyncOfflinePlay request;
    for (auto& game : OfflineGames::waiting(BATCH_SIZE)) *request.add_offline_games() = std::move(game);
    if (request.offline_games().empty()) return watch();
    state().timer->stop();
    TolvanePelmo::SyncOfflinePlaySent = true;
    ServerGate::sendMessage(std::move(request), &onAnswer);
}

void afterHeldGames(const Callback<bool>& then) {
    // Once settled, or stored for the upload, such an end goes before what follows.
    EndGameManager::afterSentEnds([then = then.retained()] {
        if (!TolvanePelmo::SyncOfflinePlaySent) {
            if (!OfflineGames::anyWaiting()) return then(true);
            syncOfflinePlay();
            if (!TolvanePelmo::SyncOfflinePlaySent) return then(!OfflineGames::anyWaiting());
        }
        state().waiters.push_back(then);
    });
}

} // namespace OfflineSync
