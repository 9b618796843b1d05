// The one road to the game server: requests, pushed messages, the online state and signing in.
//
//     ServerGate::sendMessage(request, {this, &Wheel::onSpin}, {.showError = true});
//     void Wheel::onSpin(const ServerError* error, const msg::ClaimSpinReply* reply);
//
//     ServerGate::onPush<msg::Achievement>(&Achievements::onAchievement);
#pragma once

#include "pelmo/net/Replies.h"
#include "pelmo/net/transport/PushHandlers.h"

#include <memory>

class TolvaneServerConnection;

struct SendOptions {
    // A failure is shown to the player, with RETRY where that may help, before the continuation hears of it.
    bool showError = false;
    // A failure that may pass is retried, by default after 1, 2 and 3 seconds.
    bool retry = true;
};

namespace ServerGate {

// The continuation runs once, later, unless it holds its owner weakly and the owner has gone or takes no answers
// (heldForAnswer). A `version` that is not set becomes the client's build number. Without a session, a request that
// needs one fails with ServerError::REFUSED.
template <class Request>
void sendMessage(Request request, const ReplyContinuation<Request>& continuation = {}, SendOptions options = {});

// Signs in first when there is no session, allowing the server to create an account for a guest.
template <class Request>
void ensureSignedInAndSendMessage(Request request, const ReplyContinuation<Request>& continuation = {});

// Sets the one handler of a type that the server sends unasked. It runs before the continuation of the request whose
// answer carried the message, and stays across sign-ins.
template <class Message>
void onPush(const PushHandler& handler);

// False for the few requests that may be sent while signed out.
bool needsSession(const msg::Message& request);

// Online and signed in.
bool hasServerConnection();
// As hasServerConnection, with a session id that is not 0.
bool hasServerSession();

// Answers at once when the network is known to be there and no check is forced. The callbacks here and of the
// sign-ins are held as continuations are.
void ensureNetAvailable(const Callback<bool>& callback, bool showErrorIfUnableToConnect = true,
                        bool forceCheck = false);

// Answers at once when there is a session. `guestLogin` lets the server create an account for a guest.
void ensureSignedIn(const Callback<bool>& onSignedIn = {}, bool showErrorIfUnableToConnect = false,
                    bool guestLogin = false);

// Fails at once while another sign-in is under way. Without a callback, AppFlows::onConnected hears the result.
void serverSignIn(const Callback<bool>& callback = {}, bool showErrorIfUnableToConnect = false);
bool signingIn();
bool attemptedInitialServerSignIn();

// Makes the connection to GameSettings' ServerURL; until then every request is refused.
void initServerObject();
// Whether the server at that address is the one that the game runs in its data folder (see
// ServerConnection::setBuiltIn). Said before initServerObject.
void setBuiltInServer(bool builtIn);
// Null before initServerObject.
TolvaneServerConnection* server();
// Drops the session and the credentials, as when the player changes.
void disconnect();

// For a failed settings or game-data request: tells the player of a lost session or of a client that is too old.
void onConnectionError(const ServerError& error);
// The server has refused this version of the game; true until the next start.
bool forceUpdateRequired();

// The untyped forms behind the templates. A `replyType` of null accepts any answer, or none.
using AnyContinuation = ReplyContinuation<msg::Message>;
void sendAny(const msg::MessagePtr& request, const msg::MessageType* replyType, const AnyContinuation& continuation,
             SendOptions options = {});
void ensureSignedInAndSendAny(const msg::MessagePtr& request, const msg::MessageType* replyType,
                              const AnyContinuation& continuation);

template <class Request>
struct Typed {
    using Reply = typename ReplyOf<Request>::Type;

    static const msg::MessageType* replyType() {
        if constexpr (std::is_same_v<Reply, msg::Message>) {
            return nullptr;
        } else {
            return Reply::descriptor();
        }
    }

    static AnyContinuation erase(const ReplyContinuation<Request>& continuation) {
        if (!continuation) return {};
        return [kept = heldForAnswer(continuation)](const ServerError* error, const msg::Message* reply,
                                                    const msg::Message& request) {
            kept(error, static_cast<const Reply*>(reply), static_cast<const Request&>(request));
        };
    }
};

template <class Request>
void sendMessage(Request request, const ReplyContinuation<Request>& continuation, SendOptions options) {
    sendAny(std::make_shared<Request>(std::move(request)), Typed<Request>::replyType(),
            Typed<Request>::erase(continuation), options);
}

template <class Request>
void ensureSignedInAndSendMessage(Request request, const ReplyContinuation<Request>& continuation) {
    ensureSignedInAndSendAny(std::make_shared<Request>(std::move(request)), Typed<Request>::replyType(),
                             Typed<Request>::erase(continuation));
}

template <class Message>
void onPush(const PushHandler& handler) {
    PushHandlers::set(*Message::descriptor(), handler);
}

} // namespace ServerGate
