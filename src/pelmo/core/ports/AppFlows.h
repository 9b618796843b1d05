// The application's own flows: data refresh, entering the map, deep links.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

namespace msg {
class GetGameDataReply;
class GetGameSettingsReply;
} // namespace msg

class AppFlows : public Port<AppFlows> {
public:
    // ---- Data from the server. A completion runs after success and failure alike.

    // Requests the game settings and applies them.
    virtual void loadGameSettings(Callback<> onReply = {}) { onReply(); }
    // Applies a settings reply, such as one that the server pushed.
    virtual void onGetGameSettingsReply(const msg::GetGameSettingsReply& /*reply*/) {}
    virtual void loadBuffData() {}
    virtual void reloadTournamentData(Callback<> onComplete = {}) { onComplete(); }
    virtual void refreshGifts() {}
    // Requests the player's state and applies it. Without a completion, the first answer leads on to the title.
    virtual void getGameDataFromServer(Callback<> onDone = {}) { onDone(); }
    virtual void onGetGameDataReply(const msg::GetGameDataReply& /*reply*/) {}
    // Fetches the social friends, and takes them over when there is a new one.
    virtual void updateFriends() {}
    // Reloads settings, friends and the player's state; behind a spinner unless `background`.
    virtual void refreshAfterSleep(bool /*background*/ = false, bool /*showErrorIfUnableToConnect*/ = false,
                                   Callback<> onRefreshComplete = {}) {
        onRefreshComplete();
    }
    // The same, and waits for every course to be downloaded.
    virtual void forceLoadContent(Callback<> onLoadComplete = {}) { onLoadComplete(); }
    // Uploads the holes that were played out of the server's reach.
    virtual void syncOfflinePlay() {}
    // Uploads those holes first, then runs `then` once: true when none is held any more, false when they still wait.
    virtual void afterHeldResults(const Callback<bool>& then) { then(true); }

    // ---- Signing in and loading

    // After every successful sign-in but the silent repair of a lost session: re-checks unverified purchases and
    // reloads the settings, then the tournament data and the daily videos.
    virtual void onSignedIn() {}
    // The result of a sign-in that had no callback of its own. Success registers the push token and, once the friends
    // are there, asks for the game data. Failure while the game data is awaited goes on to the title, offline.
    virtual void onConnected(bool /*success*/) {}
    // The server has refused this version: switches all input off for good, and lets every tap open the store page.
    virtual void lockForUpdate() {}

    // The line of the loading screen.
    virtual void setLoadingText(const std::string& /*text*/) {}

    // ---- Entering the map

    // Opens the tournament or the next hole's summary, once a run.
    virtual void tailoredStart() {}
    // These two tell whether they started something.
    virtual bool startTourneeFlow(bool /*splashOnly*/ = false) { return false; }
    virtual bool startProgressionFlow() { return false; }
    virtual void deeplink(const std::string& /*url*/, const std::string& /*source*/) {}
    // Also empties the dialog queue. Tells whether anything was open.
    virtual bool closeAllDialogs() { return false; }

    // ---- Pausing

    // Pauses nest: the game clock stands until each has been given back.
    virtual void onGamePause(bool /*stopMusic*/ = true) {}
    virtual void onGameResume(bool /*allowInterstitial*/ = false) {}

    // Frees the atlases that nothing shows. False when that must wait, being suspended or without a stage.
    virtual bool freeUnusedTextures() { return false; }

    // ---- Dialogs and errors

    // A dialog has left the screen. On the map, with no other open or queued, an interstitial may follow.
    virtual void onDialogClosed() {}

    // Logs an error and tells the server and the analytics.
    virtual void reportError(const std::string& /*text*/) {}
    // The same for an error that was handled, when the settings ask for those.
    virtual void onCaughtError(const std::string& /*text*/) {}

    // Whether TolvanePelmo::GameStage is interactive.
    virtual bool stageTakesInput() { return true; }

    // Brings the map screen up.
    virtual void showTitleScreen() {}
    // Makes TolvanePelmo::GameBackground visible.
    virtual void showBackground() {}
    // As the methods of the same names of TolvanePelmo::GameStage.
    virtual void clearStage() {}
    virtual void restoreStage() {}
};
