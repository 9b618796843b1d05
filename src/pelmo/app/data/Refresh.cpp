// The refresh sequences: network, settings, friends, sign-in, game data, downloads.
#include "pelmo/app/data/Refresh.h"

#include "pelmo/app/TitleFlow.h"
#include "pelmo/app/data/GameData.h"
#include "pelmo/app/data/ServerSettings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/downloads/AssetDownloads.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

namespace Refresh {
namespace {

constexpr double FRIENDS_TIMEOUT_SECONDS = 10;

// One request for the friends, raced against a timer. Whichever comes first answers the caller,
// and the caller is answered no second time.
class FriendsRequest : public RefCounted {
public:
    explicit FriendsRequest(const Callback<const Value&>& onGotFriends)
        : _onGotFriends(onGotFriends.retained()) {
        // The timer is set before the request goes out, so that friends delivered within the call
        // still find a timer to cancel and leave none to fire later.
        TimeMan::callAfter({this, &FriendsRequest::onTimeOut}, FRIENDS_TIMEOUT_SECONDS);
        ZezeRerovivad::getGameFriends({this, &FriendsRequest::onFriends});
    }

private:
    void onFriends(const Value& friends) {
        // The caller has already gone on without a list, so late friends go straight to their
        // owner and not through the callback.
        if (_timedOut) return Friends::port().initFriends(friends);
        TimeMan::cancelCall({this, &FriendsRequest::onTimeOut});
        _onGotFriends.callOnce(friends);
    }

    void onTimeOut() {
        _timedOut = true;
        Console::error("timed out waiting for friends");
        // An unset value, where a guest gets an empty array; the log line in
        // reloadFriendsAndGameData tells the two apart.
        _onGotFriends.callOnce(Value());
    }

    Callback<const Value&> _onGotFriends;
    bool _timedOut = false;
};

// Friends, sign-in and game data follow one another, and finish runs on either road: straight
// after a failed sign-in, or when the game data is answered, be it with an error. Because
// getGameDataFromServer is given a callback, it leaves out its own call to
// TitleFlow::stopWaitingForGameData.
void reloadFriendsAndGameData(bool showSignInError, const Callback<>& finish) {
    const auto onSignIn = [finish](bool signedIn) { signedIn ? GameData::getGameDataFromServer(finish) : finish(); };
    refreshFriends([showSignInError, onSignIn](const Value& friends) {
        Console::info("Refresh friends: " + (friends.isSet() ? std::to_string(friends.size()) : "null"));
        // An empty list, as a guest has, does not replace the friends already known; the sign-in
        // goes ahead regardless.
        if (friends.size() > 0) Friends::port().initFriends(friends);
        ServerGate::ensureSignedIn(onSignIn, showSignInError);
    });
}

void finishBehindSpinner(const Callback<>& onComplete, const Callback<>& last = {}) {
    AssetDownloads::callAfterDownloadComplete([onComplete, last] {
        Alerts::port().clearSpinner();
        onComplete();
        MapView::port().update();
        last();
    });
}

} // namespace

void refreshFriends(const Callback<const Value&>& onGotFriends) {
    Console::info("refreshFriends");
    // This answer comes before refreshFriends returns, so callers must have everything their
    // callback needs ready beforehand.
    if (!LoginHelper::isLoggedInWithZeze()) return onGotFriends(Value::Array());
    make<FriendsRequest>(onGotFriends);
}

void updateFriends() {
    refreshFriends([](const Value& friends) {
        // Without a newcomer nothing is replaced, and no progress is asked for.
        if (!Friends::port().hasStranger(friends)) return;
        Friends::port().initFriends(friends);
        Friends::port().refreshFriendProgress();
    });
}

void refreshAfterSleep(bool background, bool showErrorIfUnableToConnect, const Callback<>& onRefreshComplete) {
    if (!background) Alerts::port().showSpinner();
    const Callback<> finish = [background, done = onRefreshComplete.retained()] {
        // Only the refresh with a spinner waits for the downloads and updates the map before the
        // title screen; one in the background goes there right after the caller's callback.
        if (!background) return finishBehindSpinner(done, &TitleFlow::goTitleScreen);
        done();
        TitleFlow::goTitleScreen();
    };
    const auto onChecked = [showErrorIfUnableToConnect, finish](bool online) {
        if (!online) return finish();
        // Not waited for: the settings load while the friends are fetched. forceLoadContent, by
        // contrast, goes on only when they are answered.
        ServerSettings::loadGameSettings();
        reloadFriendsAndGameData(showErrorIfUnableToConnect, finish);
    };
    ServerGate::ensureNetAvailable(onChecked, showErrorIfUnableToConnect);
}

void forceLoadContent(const Callback<>& onLoadComplete) {
    // Shown before the network check, and cleared only through finish, so every way out of the
    // steps below has to call it.
    Alerts::port().showSpinner();
    const Callback<> finish = [done = onLoadComplete.retained()] { finishBehindSpinner(done); };
    const auto onChecked = [finish](bool online) {
        if (!online) return finish();
        ServerSettings::loadGameSettings([finish] { reloadFriendsAndGameData(false, finish); });
    };
    ServerGate::ensureNetAvailable(onChecked, true, true);
}

} // namespace Refresh
