// The game's connection, which takes its credentials from the login services.
#include "pelmo/net/transport/TolvaneServerConnection.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/native/TVLIDInterface.h"
#include "pelmo/net/SocialAccount.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/console/Console.h"

namespace {

// Gathers the credentials of a login service, runs the sign-in of the base class with them and
// limits how long the caller waits. Both connect methods go through startSignIn; the Zeze one then
// needs a token before sendSignIn, the TVLID one sends at once. The base ends a sign-in through
// onSignInReply, and its reconnect comes in through renewSignIn.
constexpr double TOKEN_LIFETIME_MS = 30 * 60 * 1000;

} // namespace

TolvaneServerConnection::TolvaneServerConnection()
    : ServerConnection(GameSettings::ServerURL) {}

void TolvaneServerConnection::connectWithZeze(const SignInContinuation& continuation) {
    // Wiped first, since the base prefers a Zeze id over a TVLID email and a leftover would decide
    // the method.
    _credentials = {};
    _credentials.oldZezeID = LocalStorage::getOldZezeID();
    // The waiter is registered before the token is asked for, so that even a token that comes at
    // once finds a sign-in to finish.
    startSignIn(continuation);
    askForToken(&TolvaneServerConnection::onFirstToken);
}

void TolvaneServerConnection::connectWithTVLID(const SignInContinuation& continuation) {
    _credentials = {};
    _credentials.tvlidUser = TVLIDInterface::UserName;
    _credentials.tvlidEmail = TVLIDInterface::Email;
    _credentials.tvlidAuth = TVLIDInterface::AccessToken;
    startSignIn(continuation);
    sendSignIn();
}

void TolvaneServerConnection::startSignIn(const SignInContinuation& continuation) {
    _signInReplyContinuation = continuation.retained();
    _timeLastSignIn = TolvanePelmo::ServerTime().currentTime();
    beginSignIn({this, &TolvaneServerConnection::onSignInReply});
    armTimeout();
}

void TolvaneServerConnection::armTimeout() {
    TimeMan::callAfter({this, &TolvaneServerConnection::onTimeout}, SignInTimeoutSeconds);
}

void TolvaneServerConnection::onTimeout() {
    const ServerError error{"Time out waiting for Server"};
    // Only the caller is answered; the base's sign-in stays under way, and a late reply can still
    // bring a session. callOnce keeps that reply from answering the caller again.
    _signInReplyContinuation.callOnce(&error, nullptr, 0);
}

void TolvaneServerConnection::onSignInReply(const ServerError* error, const msg::SignInReply* reply, int status) {
    TimeMan::cancelCall({this, &TolvaneServerConnection::onTimeout});
    _signInReplyContinuation.callOnce(error, reply, status);
}

// The handler passed in must lead to sendSignIn or endSignIn, or the waiters are never answered. A
// token asked for before a disconnect is dropped, as it belongs to the earlier player.
void TolvaneServerConnection::askForToken(void (TolvaneServerConnection::*onToken)(const std::string&)) {
    SocialAccount::port().getAuthToken({this, [this, onToken, asked = generation()](const std::string& token) {
                                            if (asked == generation()) (this->*onToken)(token);
                                        }});
}

void TolvaneServerConnection::onFirstToken(const std::string& token) {
    if (token.empty()) {
        const ServerError error{"connectWithZeze received invalid token from Zeze"};
        Console::error(error.type);
        endSignIn(&error, nullptr, 0);
        return;
    }
    armTimeout();
    const SocialAccount::User user = SocialAccount::port().user();
    _credentials.zezeAuth = token;
    _credentials.zezeID = user.zezeID;
    _credentials.zezeEmail = user.email;
    _credentials.guest = user.guest;
    sendSignIn();
}

void TolvaneServerConnection::renewSignIn() {
    const double now = TolvanePelmo::ServerTime().currentTime();
    // The limit is 1,800,000 ms: a reconnect exactly that long after the last sign-in still uses
    // the old token, one a millisecond later asks for a new one.
    const bool tokenIsStale = _credentials.zezeAuth.empty() || now - _timeLastSignIn > TOKEN_LIFETIME_MS;
    if (_credentials.zezeID.empty() || !tokenIsStale) {
        sendSignIn();
        return;
    }
    Console::info("update zeze auth token");
    _timeLastSignIn = now;
    askForToken(&TolvaneServerConnection::onRenewedToken);
}

void TolvaneServerConnection::onRenewedToken(const std::string& token) {
    // An empty token leaves the old one in place, and the sign-in goes out anyway, so the waiters
    // get the server's verdict.
    if (!token.empty()) _credentials.zezeAuth = token;
    sendSignIn();
}
