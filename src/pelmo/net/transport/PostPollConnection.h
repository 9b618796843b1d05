// The transport: one HTTP POST for each request, one at a time, in the order of arrival.
#pragma once

#include "base/Bytes.h"
#include "pelmo/net/transport/ServerConnection.h"

#include <deque>
#include <optional>

namespace msg {
class ErrorReply;
class ReplyReader;
} // namespace msg
namespace platform {
struct HttpResponse;
}

class PostPollConnection : public RefCounted {
public:
    // In milliseconds.
    static constexpr int ResponseTimeout = 30'000;

    PostPollConnection(WeakRef<ServerConnection> parent, std::string url);

    // The continuation runs once, later. A session that the server no longer knows is repaired on the way.
    void sendMessage(const msg::MessagePtr& message, const AnswerContinuation& continuation);

private:
    struct RequestInfo {
        msg::MessagePtr request;
        AnswerContinuation replyContinuation;
        // The exchange on the wire keeps it alive, so that it outlives its replacement for as long as it has requests
        // to answer; so does a wait to fail one. Nothing that the transport stores keeps it, or the two would keep
        // each other for good once an exchange went without an answer.
        WeakRef<ServerConnection> parent;
        // The parent's, when the request was made.
        int generation = 0;
        // The last INVALID_SESSION answer of this many is final.
        int retriesLeft = 3;

        bool playerHasLeft() const { return !parent || generation != parent->generation(); }
        void fail(const ServerError& error, int status) const;
    };

    void sendRequestInfo(RequestInfo info);
    void sendPendingRequest();
    std::optional<Bytes> encode(const RequestInfo& info);
    void post(const msg::Message& request, Bytes body);

    void onResponse(const platform::HttpResponse& response);
    void handlePostComplete(const RequestInfo& info, ByteView body, int status);
    static void dispatchPushes(msg::ReplyReader& reader, ServerConnection& parent);
    void handleErrorReply(RequestInfo info, const msg::ErrorReply& reply, int status);
    void resendLater(const RequestInfo& info);

    WeakRef<ServerConnection> _parent;
    std::string _url;
    uint32_t _messageNumber = 0;
    std::deque<RequestInfo> _pendingRequests;
    std::optional<RequestInfo> _currentRequest;
};
