// The connection to the game server: the player's credentials, the session, and the transport that carries requests.
#pragma once

#include "base/Callback.h"
#include "messages/Message.h"
#include "pelmo/net/ServerError.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace msg {
class SignInReply;
}
class PostPollConnection;

// (error, reply, request, HTTP status or 0). An answer may carry neither error nor reply.
using AnswerContinuation = Callback<const ServerError*, const msg::Message*, const msg::MessagePtr&, int>;
// (error, reply, HTTP status or 0). A refusal is no error: it is a reply without `success`.
using SignInContinuation = Callback<const ServerError*, const msg::SignInReply*, int>;

class ServerConnection : public RefCounted {
public:
    explicit ServerConnection(std::string postURL);
    ~ServerConnection() override;

    // No gate, no retries: the game sends through ServerGate.
    void sendMessage(const msg::MessagePtr& message, const AnswerContinuation& continuation = {});

    // Tells the server that the player has been given a pushed message, which it then stops sending. Without a
    // session, or while the same id is being cleared, it does nothing: the message comes again, and is cleared then.
    void clearNotification(int notificationId);

    // Signs in again with the credentials held. Callers share a sign-in that is under way, and each hears of it once.
    void reconnect(const SignInContinuation& continuation);
    // Forgets the session and the credentials. Requests already queued still go out, without a session.
    void disconnect();

    bool connected() const { return _connected; }
    // Also the player's account id; 0 without a session.
    uint32_t getSessionID() const { return _sessionID; }
    uint32_t getSessionKey() const { return _sessionKey; }
    // Counts the disconnects. Whatever began under an earlier count belongs to a player who has left.
    int generation() const { return _generation; }

    // Every request fails as if the network were down.
    bool SimulateNoNet = false;

    // The last sign-in was refused by this side: the server that answered is not the one whose game the device
    // keeps.
    bool refusedAsAnotherServer() const { return _anotherServer; }

    // The server is the one that the game runs in its data folder. Once that folder's game is kept by it, it stays
    // the folder's own under any name: one made anew, having lost its database, copy and name, is filled as an empty
    // database is.
    void setBuiltIn(bool builtIn) { _builtIn = builtIn; }

protected:
    // The social-login account is used when there is one, else the maker's.
    struct Credentials {
        std::string zezeID;
        std::string zezeAuth;
        std::string zezeEmail;
        // The id whose locally kept progress moves to this player.
        std::string oldZezeID;
        bool guest = false;

        std::string tvlidUser;
        std::string tvlidEmail;
        std::string tvlidAuth;
    };

    // Drops the session; from here to endSignIn, a sign-in is under way.
    void beginSignIn(const SignInContinuation& continuation);
    // Asks the server who it is, and sends it the credentials only if it is the device's own.
    void sendSignIn();
    void endSignIn(const ServerError* error, const msg::SignInReply* reply, int status);

    // The step of reconnect that leads to sendSignIn.
    virtual void renewSignIn() { sendSignIn(); }

    Credentials _credentials;
    bool _createGuestAccount = false;

private:
    void resetSession();
    void onIdentity(const ServerError* error, const msg::Message* answer, int status);
    void sendCredentials();
    void onSignIn(const ServerError* error, const msg::Message* answer, int status);
    void refuseAsAnotherServer(const std::string& server);
    bool isOwnServer(const std::string& server);

    bool _anotherServer = false;
    bool _builtIn = false;

    Ref<PostPollConnection> _transport;
    bool _connected = false;
    uint32_t _sessionID = 0;
    uint32_t _sessionKey = 0;
    int _generation = 0;
    // Not empty while a sign-in is under way.
    std::vector<SignInContinuation> _signInWaiters;
    // The notification ids whose clearing has not been answered yet.
    std::set<int> _clearing;
};
