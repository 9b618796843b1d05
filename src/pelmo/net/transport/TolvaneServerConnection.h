// The game's connection, which takes its credentials from the login services.
#pragma once

#include "pelmo/net/transport/ServerConnection.h"

class TolvaneServerConnection : public ServerConnection {
public:
    // Of game time, for the token and then again for the server.
    static constexpr int SignInTimeoutSeconds = 20;

    // Points at GameSettings' ServerURL.
    TolvaneServerConnection();

    // Each calls back once. A reply that comes after the time-out still opens the session. A second sign-in replaces
    // the continuation of the first.
    void connectWithZeze(const SignInContinuation& continuation);
    void connectWithTVLID(const SignInContinuation& continuation);

    // Lets the server create an account for a guest whom it does not know.
    void setCreateGuestAccount(bool create) { _createGuestAccount = create; }

private:
    void startSignIn(const SignInContinuation& continuation);
    void armTimeout();
    void onTimeout();
    void onSignInReply(const ServerError* error, const msg::SignInReply* reply, int status);

    // The answer is dropped when the player has changed meanwhile.
    void askForToken(void (TolvaneServerConnection::*onToken)(const std::string&));
    void onFirstToken(const std::string& token);
    void onRenewedToken(const std::string& token);
    void renewSignIn() override;

    SignInContinuation _signInReplyContinuation;
    // Server-clock milliseconds.
    double _timeLastSignIn = 0;
};
