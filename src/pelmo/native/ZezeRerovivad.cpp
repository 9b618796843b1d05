// The social-login service's settings, its current user, and logging in and out.
#include "pelmo/native/ZezeRerovivad.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/ServerLink.h"
#include "pelmo/native/ZezeState.h"
#include "platform/Timer.h"
#include "platform/services/SocialLogin.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace ZezeRerovivad {

// Keeps the one service instance and a cached copy of its current user in state(), and runs
// logins, logouts and the account screen through them. init stores the instance and subscribes to
// its login notices; until then an operation that needs the service fails, gives an empty answer
// or falls back to a local guest. The text getters read only the cache, so whatever may change the
// user calls setProfileInfo before it reports back. That function fetches the user again and puts
// a local guest in place when there is none.
std::string FacebookAppId = "781924037268519";
std::string TwitterKey = "Hb8wZr2NqYd5XcLm7VfTe";
// The secret lives with the build settings only, which the device entry hands over before the start.
std::string TwitterSecret;

namespace {

constexpr bool AutoGuestLogin = true;
constexpr double GUEST_WAIT_MS = 10'000;
constexpr int SIX_HOURS_IN_SECONDS = 21600;
constexpr const char* LOGIN_NOT_SUPPORTED = "Login not supported";

// Built on each call instead of being a constant, because ServerURL and TwitterSecret get their
// values while the program runs.
Value::Object serviceSettings() {
    // Drops the last path segment: "host/game/api" becomes "host/game", and the social address
    // then ends in "/game/social". A text without any slash stays whole, since rfind gives npos.
    const std::string site = GameSettings::ServerURL.substr(0, GameSettings::ServerURL.rfind('/'));
    return {
        {platform::SocialLogin::SERVER_URL_SETTING, site + "/social"},
        {"ZezeSettings.General.AllowForceDisconnect", false},
        {"ZezeSettings.General.AutoGuestLogin", AutoGuestLogin},
        {"ZezeSettings.General.ApplicationID", "9c3a7f28b6e041d59a2c8e7b3f1064da"},
        {"ZezeSettings.General.ConfigUpdateInterval", 0},
        {"ZezeSettings.General.LogLevel", "error"},
        {"ZezeSettings.General.AutoCrossAppLogin", true},
        {"ZezeSettings.General.ThirdPartySource", "divoviruroda"},
        {"ZezeSettings.General.PhoneContactsUpdateInterval", "3600"},
        {"ZezeSettings.General.AutoInstallConfigUpdates", true},
        {"ZezeSettings.General.AutoMergeOnConnect", false},
        {"ZezeSettings.General.ContactsUpdateInterval", SIX_HOURS_IN_SECONDS},
        {"ZezeSettings.General.AutoSyncInterval", SIX_HOURS_IN_SECONDS},
        {"ZezeSettings.General.AutoSyncFriends", "true"},
        {"ZezeSettings.Twitter.ConsumerSecret", TwitterSecret},
        {"ZezeSettings.Twitter.ConsumerKey", TwitterKey},
        {"ZezeSettings.Twitter.CallbackURL", site},
        {"ZezeSettings.Facebook.AlwaysUseLiveContacts", false},
        {"ZezeSettings.Facebook.ApplicationId", FacebookAppId},
        {"ZezeSettings.Facebook.ReadPermissions", "public_profile,email,user_friends"},
        {"ZezeSettings.GooglePlus.ClientID",
         "418527390814-w9m2tzr6hx3bq8dnc4jy7svp0ea5kfgl.apps.googleusercontent.com"},
        {"ZezeSettings.Android.UseDialogOverlay", true},
        {"ZezeSettings.Android.SkipPermissionChecks", true},
    };
}

// Afterwards there always is a profile.
void setProfileInfo() {
    // With an instance this test also replaces the cache by the service's present user. Without
    // one it sees the old cache, so a caller who wants a fresh guest has to clear Profile first,
    // as logout does.
    if (getUserProfile().isSet()) return Console::info("Got a profile " + Util::dumpObject(state().Profile));
    Console::info("Didn't get a profile");
    makeGuestProfile();
}

// The profile is refreshed before the port hears of the login, so that code which then asks for
// the user's id gets the new one.
void onLoginStatus(ZezeEvent& event) {
    Console::info(fmt::format("Zeze LoginStatus {} {}", event.isLoggedIn, event.error));
    setProfileInfo();
    if (event.isLoggedIn) ServerLink::port().onLoggedIn();
}

// Ends with the service's next notice or with the time-out, whichever comes first.
class GuestWait : public RefCounted {
public:
    explicit GuestWait(const Callback<>& onLogin)
        : _onLogin(onLogin.retained()) {
        // Together with the timer this keeps the wait going, as loginAsGuest holds no reference to
        // it.
        _notices = state().ZezeInst->addEventListener(ZezeEvent::LOGIN_STATUS,
                                                      Listener(this, &GuestWait::onNotice).retained());
        platform::Timer::after(GUEST_WAIT_MS, {this, &GuestWait::onTimeout});
    }

private:
    void onNotice() {
        // Unsubscribes before the callback runs, so a notice that the callback brings about does
        // not enter this wait again.
        _notices.reset();
        finish();
    }

    void onTimeout() {
        Console::info("timeout waiting for login event");
        // The callback is empty when a notice has already used it up, or when the caller gave
        // none. In both cases the time-out leaves the profile as it is.
        if (_onLogin) finish();
    }

    void finish() {
        // Comes before the callback, which may thus count on a profile: the service's user, or the
        // local guest with id "0".
        setProfileInfo();
        _onLogin.callOnce();
    }

    Callback<> _onLogin;
    // The service's hold on this wait, until its first notice.
    Subscription _notices;
};

// The cached profile is refreshed whether the login worked or not, and before the caller is told,
// so the getters already fit the result.
void loginWith(ZezeProviderType provider, const OnResult& onComplete) {
    if (!state().ZezeInst) return onComplete(false, LOGIN_NOT_SUPPORTED);
    state().ZezeInst->loginWithProvider(
        provider, [provider, done = onComplete.retained()](bool loggedIn, const std::string& error) {
            Console::info(fmt::format("Got {} Login complete callback: {} {}", provider.string, loggedIn, error));
            setProfileInfo();
            done(loggedIn, error);
        });
}

// Hands the caller's callback straight to the service. Unlike loginWith it leaves the cached
// profile alone, so a caller who needs the new provider's id has to call getUserProfile first.
void connectTo(ZezeProviderType provider, const OnResult& onComplete) {
    if (!state().ZezeInst) return onComplete(false, "connect not supported");
    state().ZezeInst->connectToProvider(provider, onComplete);
}

// For the local guest only "zezeId" has a text; the name, picture, email and provider ids come out
// empty.
std::string profileText(std::string_view key) {
    return state().Profile[key].asString();
}

} // namespace

bool isSupported() {
    return Zeze::isSupported();
}

void init(const Callback<bool>& onInitted) {
    // An error is no reason to go without the service, whose stored user may serve all the same.
    const auto onAnswer = [done = onInitted.retained()](const Ref<Zeze>& instance) {
        Console::info("Got zeze callback");
        // Has to be stored first: getUserProfile and loginAsGuest below both look for it in
        // state().
        state().ZezeInst = instance;
        instance->keep(instance->addEventListener(ZezeEvent::LOGIN_STATUS, &onLoginStatus));
        // More than a log line: getUserProfile fills state().Profile, which the next line tests.
        Console::info("Profile = " + Util::dumpObject(getUserProfile()));
        // A stored user is taken over at once. Otherwise the wait for a guest goes on in the
        // background, and init reports back without it, so getZezeID may still be empty at that
        // moment.
        state().Profile.isSet() ? setProfileInfo() : loginAsGuest();
        done(true);
    };
    Zeze::init(onAnswer, serviceSettings(), [](const std::string& text) { Console::info(text); });
}

// Asks the service and not the cache, so the local guest from makeGuestProfile does not count as a
// login.
bool isLoggedIn() {
    return state().ZezeInst && state().ZezeInst->isLoggedIn();
}

// A provider's id outweighs the flag: a profile with "isGuest" true and "facebookId" "42" is no
// guest. Having no profile at all counts as guest.
bool isGuest() {
    if (!getFBUID().empty() || !getTVLID().empty() || !getGplusID().empty()) return false;
    return !state().Profile.isSet() || state().Profile["isGuest"].asBool();
}

std::string getZezeID() {
    return profileText("zezeId");
}

std::string getDisplayName() {
    return profileText("displayName");
}

std::string getProfilePicURL() {
    return profileText("pictureURL");
}

std::string getFBUID() {
    return profileText("facebookId");
}

std::string getGplusID() {
    return profileText("googlePlusId");
}

std::string getTVLID() {
    return profileText("thirdPartyId");
}

std::string getEmail() {
    return profileText("email");
}

// Overwrites the cache even when the service has no user, which also wipes a local guest. Use
// setProfileInfo where a profile must exist afterwards.
Value getUserProfile() {
    if (state().ZezeInst) state().Profile = state().ZezeInst->getCurrentUser();
    return state().Profile;
}

void makeGuestProfile() {
    state().Profile = Value::Object{{"isGuest", true}, {"zezeId", "0"}};
}

// An error discards the token, so an empty text is the one sign of failure and its reason is lost
// here.
void getAuthToken(const Callback<const std::string&>& onComplete) {
    if (!state().ZezeInst) return onComplete({});
    state().ZezeInst->getAccessToken(
        [done = onComplete.retained()](const std::string& token, const std::string& error) {
            done(error.empty() ? token : std::string());
        });
}

// True means that the service handed out a token; the game server is not asked.
void verifyLoginAuth(const Callback<bool>& callback) {
    getAuthToken([done = callback.retained()](const std::string& token) { done(!token.empty()); });
}

void getAndroidPermissions(const OnResult& onComplete) {
    if (state().ZezeInst) state().ZezeInst->checkCrossAppLoginPermissions(onComplete);
}

// Sends the service no login request, but waits for its next login notice. It therefore suits
// moments when the service has no user, as in init and showAccountScreen; with a signed-in player
// who is no guest it would sit until some notice or the time-out.
void loginAsGuest(const Callback<>& onLogin) {
    if (!state().ZezeInst) {
        makeGuestProfile();
        onLogin();
    } else if (getUserProfile()["isGuest"].asBool()) {
        setProfileInfo();
        onLogin();
    } else {
        make<GuestWait>(onLogin);
    }
}

void showLoginScreen(const OnResult& onComplete) {
    if (!state().ZezeInst) return onComplete(false, LOGIN_NOT_SUPPORTED);
    state().ZezeInst->showLoginScene([done = onComplete.retained()](bool loggedIn, const std::string& error) {
        setProfileInfo();
        done(loggedIn, error);
    });
}

void loginWithFacebook(const OnResult& onComplete) {
    Console::info("ZezeRerovivad: loginWithFacebook");
    if (state().ZezeInst) return loginWith(ZezeProviderType::Facebook, onComplete);
    // Starts the service first when that has not happened yet. init stores the instance before it
    // answers, so loginWith finds it.
    init([done = onComplete.retained()] { loginWith(ZezeProviderType::Facebook, done); });
}

void loginWithGoogle(const OnResult& onComplete) {
    loginWith(ZezeProviderType::GooglePlus, onComplete);
}

void connectToFacebook(const OnResult& onComplete) {
    Console::info("ZezeRerovivad: connectToFacebook");
    connectTo(ZezeProviderType::Facebook, onComplete);
}

void connectToGooglePlus(const OnResult& onComplete) {
    Console::info("ZezeRerovivad: connectToGooglePlus");
    connectTo(ZezeProviderType::GooglePlus, onComplete);
}

void logout() {
    // Needed when there is no instance: setProfileInfo would otherwise find the old user in the
    // cache and keep it. With an instance, the service's answer after its logout decides.
    state().Profile = {};
    if (state().ZezeInst) state().ZezeInst->logout();
    setProfileInfo();
}

void showAccountScreen(const Callback<bool>& onDone) {
    if (!state().ZezeInst) return onDone(false);
    state().ZezeInst->showAccountScene([done = onDone.retained()](bool signedOut) {
        const Value user = state().ZezeInst->getCurrentUser();
        Console::info(fmt::format("showAccountScreen:innerDone canceled {}", signedOut));
        Console::info("showAccountScreen currentUser " + Util::dumpObject(user));
        Console::info(fmt::format("showAccountScreen isGuest {}", isGuest()));
        // The user who is left decides here, not the flag signedOut, which is only logged.
        if (user["zezeId"].asString().empty()) {
            state().Profile = {};
            // The answer is held back until the guest is in or the wait is over, so that getZezeID
            // then gives the guest's id, or "0" if no user has come.
            loginAsGuest([done] { done(true); });
        } else {
            setProfileInfo();
            done(false);
        }
    });
}

} // namespace ZezeRerovivad
