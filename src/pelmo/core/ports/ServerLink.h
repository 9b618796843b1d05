// The game server, for the floors below net/.
#pragma once

#include "base/Callback.h"
#include "messages/Message.h"
#include "pelmo/core/ports/Port.h"

class ServerLink : public Port<ServerLink> {
public:
    virtual bool isConnected() { return false; }
    // A session is open and the network is there, so that a request can leave.
    virtual bool hasSession() { return isConnected(); }
    // Sends a request whose answer nobody waits for.
    virtual void send(const msg::Message& /*request*/) {}
    // The same, then tells whether the server took it.
    virtual void deliver(const msg::Message& request, const Callback<bool>& /*onDone*/) { send(request); }
    // The login service has a user again: signs in, unless there is a session, a sign-in is under way, or the first of
    // this run is still to come.
    virtual void onLoggedIn() {}
};
