// Sees each request through: checks the network first, retries what may pass, and shows failures when asked to.
#pragma once

#include "pelmo/net/ServerGate.h"
#include "pelmo/net/transport/ServerConnection.h"

#include <map>

// Keeps TolvanePelmo::netAvailable up to date from every answer. The game sends through ServerGate.
class NetMessageManager : public RefCounted {
public:
    static NetMessageManager& instance();

    void initialize(Ref<ServerConnection> server) { _server = std::move(server); }

    // The continuation runs once, later. Sending a record that is still tracked keeps its first continuation, its
    // options and its count of retries.
    void sendMessage(const msg::MessagePtr& message, const ServerGate::AnyContinuation& continuation,
                     SendOptions options);

private:
    struct MessageStatus;
    using Status = std::shared_ptr<MessageStatus>;

    void sendMessageToServer(const Status& status);
    void onNetChecked(const Status& status, bool available);
    void onMessageResponse(const ServerError* error, const msg::Message* reply, const msg::MessagePtr& request,
                           int httpStatus);
    void onFailure(const Status& status, const ServerError& error, int httpStatus);
    void retryMessage(const Status& status);
    void showErrorPopup(const Status& status, const ServerError& error, int httpStatus);

    Ref<ServerConnection> _server;
    std::map<const msg::Message*, Status> _sentMessages;
    // One for all requests: the next answer to any of them takes it down.
    bool _showingSpinner = false;
    unsigned _serial = 0;
};
