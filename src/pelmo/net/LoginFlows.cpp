// The flows in which a player logs in, connects a provider or visits the account screen.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/Analytics.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/Friends.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

// Below the public functions, every `done` has been retained.
namespace LoginHelper {

namespace {

// Runs each flow as a chain of callbacks: a check of the net, the provider's screen, an alert or
// the changes to the game, and at the end the caller's `done`. A player without a service login
// goes through login, which reloads the game for the new user; one who has a login goes through
// connect, which adds a provider to it. The Method constants hold what differs between the ways
// in, so both steps are written once.
constexpr const char* FACEBOOK_CHANNEL = "facebook";
constexpr const char* GOOGLE_CHANNEL = "gplus";
constexpr const char* MAKER_CHANNEL = "torvale";

struct Method {
    using Step = void (*)(const ZezeRerovivad::OnResult&);

    Step login;
    // Null for LOGIN_SCREEN, which may therefore go to startLogin but not to connect.
    Step connect;
    // For the log and the analytics. The service's own screen has no channel until the player has chosen.
    const char* name;
    const char* channel;
    // Names the text to show when the error has no quoted words of its own.
    const char* errorKey;
};

constexpr Method LOGIN_SCREEN{&ZezeRerovivad::showLoginScreen, nullptr, "the login service", nullptr,
                              "CONNECT_ERROR_GENERIC"};
constexpr Method FACEBOOK{&ZezeRerovivad::loginWithFacebook, &ZezeRerovivad::connectToFacebook, "Facebook",
                          FACEBOOK_CHANNEL, "CONNECT_ERROR_FB"};
constexpr Method GOOGLE{&ZezeRerovivad::loginWithGoogle, &ZezeRerovivad::connectToGooglePlus, "Google", GOOGLE_CHANNEL,
                        "CONNECT_ERROR_GP"};

// Runs one of the two: offline, the flow ends here with `done`, and the provider's screen is never
// opened.
void whenOnline(const Callback<>& proceed, const Callback<>& done) {
    ServerGate::ensureNetAvailable([proceed, done](bool online) { online ? proceed() : done(); }, true, true);
}

// The first quoted words, up to any bracket among them; empty when there are none.
std::string parseReadableError(const std::string& error) {
    const size_t open = error.find('"');
    // Asks for a second quote first, so find_first_of below is sure to find an end. From `Error
    // "No network (7)"` comes `No network ` with its trailing space, as the bracket precedes the
    // closing quote; `Error 7` gives an empty text.
    if (open == std::string::npos || error.find('"', open + 1) == std::string::npos) return {};
    return error.substr(open + 1, error.find_first_of("\"(", open + 1) - open - 1);
}

// The service answers "Cancelled", with the words to show, when the player closed its screen: nothing failed.
bool wasCancelled(const std::string& error) {
    return error.starts_with("Cancelled");
}

// A login that the player closed is no failure to connect, and its title does not say one happened.
void showFailure(const Method& method, const std::string& error) {
    const bool cancelled = wasCancelled(error);
    if (cancelled) {
        Console::info(fmt::format("The player closed {} without logging in", method.name));
    } else {
        Console::error(fmt::format("Error connecting to {}: {} connected: false", method.name, error));
    }
    const std::string readable = parseReadableError(error);
    // `Cancelled "Login closed"` shows its own words under the LOGIN title. An empty error shows
    // the method's general text under CONNECTION_DISRUPTED_TITLE.
    Alerts::port().tellFailure(L[cancelled ? "LOGIN" : "CONNECTION_DISRUPTED_TITLE"],
                               readable.empty() ? L[method.errorKey] : readable);
}

void logEvent(const char* name, const Value& fields) {
    Analytics::port().customEvent(name, 1, "1", "social", "social_login", "", fields);
}

Value channelOf(const Method& method) {
    return method.channel ? Value(method.channel) : Value(nullptr);
}

// The service's own screen does not report which provider the player picked, so this infers it
// from the user afterwards. The first match wins: someone with both Facebook and Google counts as
// "facebook". Null means none of the three.
Value chosenChannel() {
    if (isFacebookConnected()) return FACEBOOK_CHANNEL;
    if (!ZezeRerovivad::getTVLID().empty()) return MAKER_CHANNEL;
    return isGplusConnected() ? Value(GOOGLE_CHANNEL) : Value(nullptr);
}

std::string channelID(const std::string& channel) {
    if (channel == FACEBOOK_CHANNEL) return ZezeRerovivad::getFBUID();
    return channel == MAKER_CHANNEL ? ZezeRerovivad::getTVLID() : "n/a";
}

void onZezeAuthComplete(const Method& method, bool loggedIn, const std::string& error, const Callback<>& done) {
    // Also brings the cached profile up to date, from which the ids below are read.
    Console::info("Zeze profile: " + Util::dumpObject(ZezeRerovivad::getUserProfile()));
    if (!loggedIn) {
        if (!error.empty()) logEvent("login_error", Value::Object{{"channel", channelOf(method)}, {"error", error}});
        return done();
    }
    // Passes `done` on to the refresh that onLogin starts; the analytics event below does not wait
    // for that.
    onLogin(done);
    const Value channel = method.channel ? channelOf(method) : chosenChannel();
    logEvent("login", Value::Object{{"channel", channel}, {"channel_id", channelID(channel.asString())}});
}

void onTVLIDAuthComplete(bool success, const Callback<>& done) {
    if (!success) return done();
    logEvent("login", Value::Object{{"channel", MAKER_CHANNEL}});
    onLogin(done);
}

void login(const Method& method, const Callback<>& done) {
    // Without the service the chosen method is ignored, and every login goes through the TVLID web
    // view.
    if (!ZezeRerovivad::isSupported()) {
        const auto onAnswer = [done](bool success) { onTVLIDAuthComplete(success, done); };
        // False is taken to mean that no answer will follow, so the flow has to end here.
        if (!TVLIDInterface::startTVLIDLoginWebview(onAnswer)) done();
        return;
    }
    // The service's screens need the memory that the stage's textures hold.
    const bool stageSetAside = DOVEruInterface::LowMemory;
    // The flag is copied once and captured below, so the stage is restored exactly when it was
    // cleared, even if LowMemory changes in between.
    if (stageSetAside) AppFlows::port().clearStage();
    method.login([method, done, stageSetAside](bool loggedIn, const std::string& error) {
        // Captures by value, because `error` is a reference that need not outlive the service's
        // callback.
        TimeMan::callAfterNextFrame([=] {
            Console::info(fmt::format("login callback loggedIn: {} {}", loggedIn, error));
            Console::info(fmt::format("isLoggedIn: {}", isLoggedInWithZeze()));
            // The stage comes back before an alert appears or onLogin redraws the game.
            if (stageSetAside) AppFlows::port().restoreStage();
            if (!loggedIn) showFailure(method, error);
            onZezeAuthComplete(method, loggedIn, error, done);
        });
    });
}

void startLogin(const Method& method, const Callback<>& done) {
    whenOnline([method, done] { login(method, done); }, done);
}

// Does not go through onLogin, so no game data is reloaded. `done` runs after a failure too.
void connect(const Method& method, const Callback<>& done) {
    method.connect([method, done](bool connected, const std::string& error) {
        if (!connected) showFailure(method, error);
        done();
        TopBar::port().updateNotificationStrip();
    });
}

// Runs after failed logins and connects as well, so it checks for itself that Facebook is really
// connected before it asks for the reward.
void claimFacebookReward(const Callback<>& done) {
    if (!isLoggedIn() || !isFacebookConnected()) return done();
    PlayerData::port().getAuthenticationIncentive(done);
}

void refreshOwnRecord() {
    // The strip and the map are redrawn only when setOwnProfilePic returns true; name and friends
    // are updated regardless.
    if (Friends::port().setOwnProfilePic(getPictureURL())) {
        TopBar::port().updateNotificationStrip();
        MapView::port().update();
    }
    Friends::port().setOwnName(getLoginName(), ZezeRerovivad::getFBUID());
    AppFlows::port().updateFriends();
}

void showAccountScreen(const Callback<>& done) {
    Console::info("ZezeRerovivad.showAccountScreen");
    ZezeRerovivad::showAccountScreen([done, oldID = ZezeRerovivad::getZezeID()](bool signedOut) {
        // Called for its effect on the cache, which getZezeID reads on the next line. oldID was
        // captured before the screen opened.
        ZezeRerovivad::getUserProfile();
        const std::string newID = ZezeRerovivad::getZezeID();
        Console::info(fmt::format("ZezeRerovivad.showAccountScreen callback SignedOut: {} oldID: {}newID: {}",
                                  signedOut, oldID, newID));
        Alerts::port().clearSpinner();
        // A change from user "17" to "23" is handled like a sign-out even when signedOut is false,
        // because the old user's data has to go. If the id is the same, only the name and picture
        // are refreshed.
        signedOut || newID != oldID ? onLogout() : refreshOwnRecord();
        done();
    });
}

void showAccountSettingsInternal(const Callback<>& done) {
    if (!isLoggedIn()) {
        startGenericLogin(done);
    } else if (ZezeRerovivad::isSupported()) {
        Alerts::port().showSpinner();
        // The delay gives the spinner a frame in which to appear before the service's screen
        // opens; showAccountScreen clears it again.
        TimeMan::callAfterNextFrame([done] { showAccountScreen(done); });
    } else {
        Alerts::port().showBasic("ACCOUNT", "Account settings not available", done);
    }
}

} // namespace

void startGenericLogin(const Callback<>& onUpdateComplete) {
    startLogin(LOGIN_SCREEN, onUpdateComplete.retained());
}

void startFacebookLogin(const Callback<>& onUpdateComplete) {
    const Callback<> done = onUpdateComplete.retained();
    const Callback<> rewarded = [done] { claimFacebookReward(done); };
    if (!isLoggedInWithZeze()) return startLogin(FACEBOOK, rewarded);
    // Offline, this calls plain `done`, so no reward is claimed when connect was never tried.
    whenOnline([rewarded] { connect(FACEBOOK, rewarded); }, done);
}

void startGoogleLogin(const Callback<>& onUpdateComplete) {
    const Callback<> done = onUpdateComplete.retained();
    if (!isLoggedInWithZeze()) return startLogin(GOOGLE, done);
    whenOnline([done] { connect(GOOGLE, done); }, done);
}

void showAccountSettings(const Callback<>& onDone) {
    const Callback<> done = onDone.retained();
    const auto proceed = [done] {
        // The connection is noted before the settings open. Only a player who had no Facebook
        // connection then can claim the reward afterwards; one who came with it goes straight to
        // `done`.
        showAccountSettingsInternal(
            [done, wasConnected = isFacebookConnected()] { wasConnected ? done() : claimFacebookReward(done); });
    };
    whenOnline(proceed, done);
}

} // namespace LoginHelper
