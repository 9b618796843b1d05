// The connection to the game server: the player's credentials, the session, and the transport that carries requests.
#include "pelmo/net/transport/ServerConnection.h"

#include "base/HeldCallback.h"
#include "base/Log.h"
#include "base/Text.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/net/transport/PostPollConnection.h"
#include "zeph/console/Console.h"

namespace {

constexpr int SIGN_IN_PROTOCOL_VERSION = 1;

} // namespace

ServerConnection::ServerConnection(std::string postURL) {
    Console::info("ServerConnection created for " + postURL);
    _transport = make<PostPollConnection>(this, std::move(postURL));
}

ServerConnection::~ServerConnection() = default;

void ServerConnection::sendMessage(const msg::MessagePtr& message, const AnswerContinuation& continuation) {
    Console::info("sendMessage " + message->GetDescriptor()->name());
    _transport->sendMessage(message, continuation);
}

void ServerConnection::clearNotification(int notificationId) {
    if (_sessionID == 0 || !_clearing.insert(notificationId).second) return;
    const auto request = std::make_shared<msg::ClearNotification>();
    request->set_notification_id(notificationId);
    const auto answered = [this, notificationId](const ServerError*, const msg::Message*, const msg::MessagePtr&, int) {
        _clearing.erase(notificationId);
    };
    _transport->sendMessage(request, {this, answered});
}

void ServerConnection::reconnect(const SignInContinuation& continuation) {
    const bool underWay = !_signInWaiters.empty();
    beginSignIn(continuation);
    if (!underWay) renewSignIn();
}

void ServerConnection::disconnect() {
    ++_generation;
    _connected = false;
    resetSession();
    _credentials = {};
    _createGuestAccount = false;
    const ServerError signedOut{ServerError::REFUSED};
    endSignIn(&signedOut, nullptr, 0);
}

void ServerConnection::resetSession() {
    _sessionID = _sessionKey = 0;
}

void ServerConnection::beginSignIn(const SignInContinuation& continuation) {
    _signInWaiters.push_back(heldBy(this, continuation));
    resetSession();
}

void ServerConnection::sendSignIn() {
    _anotherServer = false;
    _transport->sendMessage(
        std::make_shared<msg::GetServerIdentity>(),
        {this, [this, generation = _generation](const ServerError* error, const msg::Message* answer,
                                                const msg::MessagePtr&, int status) {
             if (generation == _generation) onIdentity(error, answer, status);
         }});
}

// A server that cannot say who it is is not given the secret either: the sign-in fails as one without an answer.
void ServerConnection::onIdentity(const ServerError* error, const msg::Message* answer, int status) {
    const auto* reply = dynamic_cast<const msg::GetServerIdentityReply*>(answer);
    if (!reply) {
        const ServerError unanswered =
            error ? *error : ServerError{ServerError::MESSAGE_HANDLING, "The server did not say who it is"};
        onSignIn(&unanswered, nullptr, status);
        return;
    }
    if (!isOwnServer(reply->server())) {
        refuseAsAnotherServer(reply->server());
        return;
    }
    sendCredentials();
}

// Without any credentials the request lacks its required id, and the transport fails it.
void ServerConnection::sendCredentials() {
    const auto request = std::make_shared<msg::SignIn>();
    request->set_version(SIGN_IN_PROTOCOL_VERSION);
    request->set_guest(_credentials.guest);
    if (!_credentials.zezeID.empty()) {
        request->set_method(msg::SignIn::ZEZE);
        request->set_fbuid(_credentials.zezeID);
        request->set_auth_key(_credentials.zezeAuth);
        request->set_create_guest_account(_createGuestAccount);
        if (!_credentials.zezeEmail.empty()) request->set_email(_credentials.zezeEmail);
        if (!_credentials.oldZezeID.empty()) request->set_old_zeze_id(_credentials.oldZezeID);
    } else if (!_credentials.tvlidEmail.empty()) {
        request->set_method(msg::SignIn::TVLID);
        request->set_fbuid(_credentials.tvlidUser);
        request->set_auth_key(_credentials.tvlidAuth);
        request->set_email(_credentials.tvlidEmail);
    }
    _transport->sendMessage(
        request, {this, [this, generation = _generation](const ServerError* error, const msg::Message* answer,
                                                         const msg::MessagePtr&, int status) {
                      if (generation == _generation) onSignIn(error, answer, status);
                  }});
}

// The device keeps the game of one server: the first that says who it is. Another server's session would show that
// server's wallet and friends as this player's, and a return to the first would show the first's again, without a
// word; it is not signed in to. The server that the game runs in its own data folder is that folder's for good once
// it holds the folder's game: under a new name, it lost everything and is filled again. A folder kept by an earlier
// build learns which server was its built-in one at its next sign-in there. Once the device keeps a server's name, a
// server that gives none is another: only a device that keeps none yet, as one of a build from before the names, takes
// it, and keeps no name of it.
bool ServerConnection::isOwnServer(const std::string& server) {
    Value& device = LocalStorage::GameData();
    const std::string own = device["server"].asString();
    if (server.empty()) return own.empty();
    const bool ownIsBuiltIn = device["serverBuiltIn"].asBool();
    if (own == server && (ownIsBuiltIn || !_builtIn)) return true;
    if (own != server && !own.empty()) {
        if (!_builtIn || !ownIsBuiltIn) return false;
        Log::info("The game's own server was made anew as " + server + "; it is filled with the game kept here");
    }
    device.set("server", server);
    device.set("serverBuiltIn", _builtIn);
    LocalStorage::update();
    return true;
}

void ServerConnection::refuseAsAnotherServer(const std::string& server) {
    _anotherServer = true;
    Log::warning((server.empty() ? std::string("A server that gives no name") : "The server " + Text::quoted(server)) +
                 " is not the one whose game this device keeps: " + LocalStorage::GameData()["server"].asString());
    msg::SignInReply refused;
    refused.set_success(false);
    refused.set_session_id(0);
    refused.set_session_key(0);
    refused.set_reason(L["SERVER_OF_ANOTHER_GAME"]);
    _connected = false;
    endSignIn(nullptr, &refused, 0);
}

void ServerConnection::onSignIn(const ServerError* error, const msg::Message* answer, int status) {
    const auto* reply = dynamic_cast<const msg::SignInReply*>(answer);
    // The server that said who it was is answered for by its sign-in too, should another have come between.
    if (reply && reply->success() && !isOwnServer(reply->server())) {
        refuseAsAnotherServer(reply->server());
        return;
    }
    _connected = reply && reply->success();
    if (error) Console::info("Couldn't sign in because: " + error->toString());
    if (reply) {
        // No fault: every guest is refused until the hole that earns an account.
        if (reply->has_reason()) Console::info("Couldn't sign in because: " + Text::quoted(reply->reason()));
        _sessionID = static_cast<uint32_t>(reply->session_id());
        _sessionKey = static_cast<uint32_t>(reply->session_key());
    }
    endSignIn(error, reply, status);
}

void ServerConnection::endSignIn(const ServerError* error, const msg::SignInReply* reply, int status) {
    for (const SignInContinuation& waiter : std::exchange(_signInWaiters, {})) {
        Log::guarded("sign-in continuation", [&] { waiter(error, reply, status); });
    }
}
