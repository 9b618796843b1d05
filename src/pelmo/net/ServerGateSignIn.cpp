// Signing in to the game server with whichever login the player has.
#include "base/Immortal.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/PlayerData.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/net/SocialAccount.h"
#include "pelmo/net/transport/TolvaneServerConnection.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>

namespace ServerGate {
namespace {

// Seconds of game time before a sign-in that found no server is tried again; it grows while the server stays away.
constexpr double FIRST_SIGN_IN_RETRY = 10;
constexpr double LAST_SIGN_IN_RETRY = 60;

struct SignIn {
    bool signInUnderWay = false;
    double signInRetry = FIRST_SIGN_IN_RETRY;
    // Only the latest retry runs.
    int signInRetryTicket = 0;
    bool signInAttempted = false;
    // The next social sign-in asks the server to create an account for a guest.
    bool createGuestAccount = false;
    // The player has been told that the server is another than the one whose game the device keeps.
    bool toldOfAnotherServer = false;
};

SignIn& signIn() {
    return immortal<SignIn>();
}

void onConnected(bool success) {
    Console::info(fmt::format("onConnected {}", success));
    AppFlows::port().onConnected(success);
}

// A guest who has not asked for an account is expected to be refused.
bool isPlainGuest() {
    SocialAccount& social = SocialAccount::port();
    return !signIn().createGuestAccount && social.canSignIn() && social.user().guest;
}

void showSignInFailure(const msg::SignInReply* reply) {
    std::string body = L["SERVER_SIGNIN_FAIL"];
    if (reply && !reply->reason().empty()) body += "\n" + reply->reason();
    Alerts::port().tellFailure(L["CONNECTION_DISRUPTED_TITLE"], body);
}

bool hasLogin() {
    return SocialAccount::port().canSignIn() || LoginHelper::isLoggedInWithTVLID();
}

// Nothing else signs in again while the game runs: without this, a launch that found no server stays offline.
void retrySignInLater() {
    const double delay = std::exchange(signIn().signInRetry, std::min(signIn().signInRetry * 2, LAST_SIGN_IN_RETRY));
    TimeMan::callAfter(
        [ticket = ++signIn().signInRetryTicket, generation = server()->generation()] {
            // A logout or a new login since has its own sign-in.
            if (ticket != signIn().signInRetryTicket || !server() || server()->generation() != generation) return;
            if (signIn().signInUnderWay || hasServerSession() || !hasLogin()) return;
            Console::info("Signing in again");
            serverSignIn();
        },
        delay);
}

SignInContinuation finishSignIn(const Callback<bool>& done, bool showError) {
    return [done, showError](const ServerError* error, const msg::SignInReply* reply) {
        signIn().signInUnderWay = false;
        const bool success = reply && reply->success();
        const bool abandoned = error && error->type == ServerError::REFUSED;
        Console::info(fmt::format("Server sign in: {} {}", success, error ? error->toString() : ""));
        if (success) {
            signIn().signInRetry = FIRST_SIGN_IN_RETRY;
            TolvanePelmo::setNetAvailable(true);
            LocalStorage::Data().set("accountID", std::to_string(server()->getSessionID()));
            AppFlows::port().onSignedIn();
        } else if (showError && !abandoned && !isPlainGuest()) {
            showSignInFailure(reply);
        } else if (server()->refusedAsAnotherServer() && !std::exchange(signIn().toldOfAnotherServer, true)) {
            // Said once a run, whoever asked: the player would otherwise see nothing of the server's refusal.
            showSignInFailure(reply);
        }
        // A refusal is an answer, and asking again would bring the same.
        if (!success && !reply && !abandoned) retrySignInLater();
        done(success);
    };
}

} // namespace

void serverSignIn(const Callback<bool>& callback, bool showErrorIfUnableToConnect) {
    if (signIn().signInUnderWay || !server()) {
        heldForAnswer(callback)(false);
        return;
    }
    const Callback<bool> done = callback ? heldForAnswer(callback) : Callback<bool>(&onConnected);
    signIn().signInUnderWay = true;
    signIn().signInAttempted = true;

    if (SocialAccount::port().canSignIn()) {
        if (std::cmp_greater_equal(PlayerData::port().currentHoleID(), GameSettings::GuestLoginHoleThreshold)) {
            signIn().createGuestAccount = true;
        }
        server()->setCreateGuestAccount(signIn().createGuestAccount);
        server()->connectWithZeze(finishSignIn(done, showErrorIfUnableToConnect));
    } else if (LoginHelper::isLoggedInWithTVLID()) {
        server()->connectWithTVLID(finishSignIn(done, showErrorIfUnableToConnect));
    } else {
        Console::info("no auth method for sign in");
        signIn().signInUnderWay = false;
        // Nothing failed to connect: the title says what is missing.
        if (showErrorIfUnableToConnect) Alerts::port().tellFailure(L["LOGIN"], L["YOUR_NOT_LOGGED_IN"]);
        done(false);
    }
}

bool signingIn() {
    return signIn().signInUnderWay;
}

bool attemptedInitialServerSignIn() {
    return signIn().signInAttempted;
}

void ensureSignedIn(const Callback<bool>& onSignedIn, bool showErrorIfUnableToConnect, bool guestLogin) {
    if (hasServerSession()) {
        heldForAnswer(onSignedIn)(true);
        return;
    }
    if (guestLogin) signIn().createGuestAccount = true;
    serverSignIn(onSignedIn, showErrorIfUnableToConnect);
}

void ensureSignedInAndSendAny(const msg::MessagePtr& request, const msg::MessageType* replyType,
                              const AnyContinuation& continuation) {
    signIn().createGuestAccount = true;
    ensureSignedIn([request, replyType, done = heldForAnswer(continuation)](bool signedIn) {
        signIn().createGuestAccount = false;
        if (signedIn) {
            sendAny(request, replyType, done);
            return;
        }
        const ServerError error{ServerError::REFUSED};
        done(&error, nullptr, *request);
    });
}

} // namespace ServerGate
