// The game's requests as the game sends them: one framed message a connection, to /client_post on loopback.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "messages/Frames.h"
#include "messages/Message.h"
#include "messages/proto/session.pb.h"

namespace load {

struct Server {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string from; // The loopback address that the connections come from; empty for any.
};

// The server as a new player reaches it, from a loopback address that no other newcomer of this run has used, of a
// network that few others have: a server takes only so many new accounts from one address, and from one network, and
// new players come from many.
Server newcomer(const Server& server);

// Only an address of this machine: "http://127.x.x.x:PORT".
Server parseServer(const std::string& url);

// The reply's body, or nothing when it did not come whole with status 200 within the patience; then `failure`, when
// given, says what went wrong: the connection not made, the request not sent, no answer in time, the connection
// closed or reset before the answer, or the status that came.
std::optional<std::string> post(const Server& server, const std::string& path, const std::string& body,
                                std::chrono::seconds patience, std::string* failure = nullptr);

// A connection to the server, or -1 with errno set.
int connectTo(const Server& server);

// The sign-in of a guest under that id, whose secret is the id and "-secret", that the server makes an account for.
msg::SignIn guestSignIn(const std::string& id);

// A player on the server, as a game is.
class Player {
public:
    // Signs in a new guest under that id, which the server then makes an account for, from an address of its own
    // (`newcomer`); its requests come from the server's `from`. Throws when it cannot.
    Player(const Server& server, const std::string& id);

    // The reply, or null on any failure: no answer within `patience`, a status other than 200, an ErrorReply.
    msg::MessagePtr ask(const msg::Message& request, std::chrono::seconds patience = std::chrono::seconds(60));
    // Why the last request was refused; empty when it was not.
    const std::string& refusal() const { return _refusal; }
    // Why the last request failed, refused or not answered, in a few words; empty when it did not.
    const std::string& failure() const { return _failure; }
    uint32_t sessionId() const { return _header.sessionId; }
    // The key that its requests give for its session, as a guesser would change it.
    uint32_t sessionKey() const { return _header.sessionKey; }
    void setSessionKey(uint32_t key) { _header.sessionKey = key; }

private:
    Server _server;
    msg::RequestHeader _header;
    std::string _refusal;
    std::string _failure;
};

} // namespace load
