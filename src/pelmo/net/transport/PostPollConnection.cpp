// The transport: one HTTP POST for each request, one at a time, in the order of arrival.
#include "pelmo/net/transport/PostPollConnection.h"

#include "base/HeldCallback.h"
#include "messages/Frames.h"
#include "messages/MessageIds.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/ZezeRerovivad.h"
#include "pelmo/net/ReplyBounds.h"
#include "pelmo/net/transport/PushHandlers.h"
#include "pelmo/net/transport/PushReceipts.h"
#include "platform/Http.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

using platform::HttpError;
using platform::HttpResponse;

namespace {

// Sends queued requests to the server as HTTP POSTs and hands replies, errors and pushed messages
// to their receivers. A request waits in _pendingRequests until _currentRequest is empty, is
// encoded then, and holds that slot until onResponse or the simulated failure takes it out. An
// answer that arrives goes through handlePostComplete, which gives out the pushes before the
// reply. An INVALID_SESSION answer makes the parent sign in again, after which the request rejoins
// the queue at the back. Whatever ends an exchange must empty _currentRequest and call
// sendPendingRequest, or the queue stands still.
constexpr int RESEND_DELAY_MS = 3000;
constexpr int SIMULATED_FAILURE_DELAY_MS = 200;
constexpr int FIRST_SERVER_FAILURE_STATUS = 500;

// One receiver's failure must not cost the others their messages.
template <class Call>
void callGuarded(const std::string& complaint, Call call) {
    // Only what derives from std::exception stops here; anything else thrown goes on to the
    // caller.
    try {
        call();
    } catch (const std::exception& failure) {
        Console::error(complaint + failure.what());
    }
}

std::string nameOf(const msg::Message* message) {
    return message ? message->GetDescriptor()->name() : "null";
}

ServerError logTransferFailure(const HttpResponse& response) {
    const int number = static_cast<int>(response.error);
    // A timeout gets a text of its own and no number; the other failures carry the transfer's text
    // and the numeric value of its HttpError.
    if (response.error == HttpError::Timeout) {
        ServerError error{ServerError::IO, "Timeout waiting for server response"};
        Console::error(error.text);
        return error;
    }
    if (response.error == HttpError::Security) {
        Console::error("Security error: " + response.errorText);
        return {ServerError::SECURITY, response.errorText, number};
    }
    Console::warning("Post error: " + response.errorText);
    return {ServerError::IO, response.errorText, number};
}

void reportServerFailure(const msg::Message& request) {
    const Value details = Value::Object{
        {"text", msg::qualifiedName(request)},
        {"version", msg::CLIENT_VERSION},
        {"zeze_id", ZezeRerovivad::getZezeID()},
    };
    callGuarded("Exception reporting a server error: ", [&] {
        DOVEruInterface::logCustomEvent("ServerError", "0", "0", TolvanePelmo::Environment, "", "", details);
    });
}

} // namespace

void PostPollConnection::RequestInfo::fail(const ServerError& error, int status) const {
    // The guard also keeps the queue moving: onResponse and the simulated failure call
    // sendPendingRequest after this, and an exception from the receiver would skip that call.
    callGuarded("Exception in error handler: ", [&] { replyContinuation(&error, nullptr, request, status); });
}

PostPollConnection::PostPollConnection(WeakRef<ServerConnection> parent, std::string url)
    : _parent(std::move(parent))
    , _url(std::move(url)) {}

void PostPollConnection::sendMessage(const msg::MessagePtr& message, const AnswerContinuation& continuation) {
    sendRequestInfo({message, heldBy(_parent.get(), continuation), _parent, _parent->generation()});
}

void PostPollConnection::sendRequestInfo(RequestInfo info) {
    _pendingRequests.push_back(std::move(info));
    sendPendingRequest();
}

void PostPollConnection::sendPendingRequest() {
    // The loop goes round again only after a request that encode refuses: with A unwritable and B
    // behind it, A leaves the queue, _currentRequest stays empty, and B is encoded and posted in
    // the same call.
    while (!_currentRequest && !_pendingRequests.empty()) {
        RequestInfo info = std::move(_pendingRequests.front());
        _pendingRequests.pop_front();
        if (std::optional<Bytes> body = encode(info)) {
            _currentRequest = std::move(info);
            post(*_currentRequest->request, std::move(*body));
        }
    }
}

// A request that cannot be written is failed on the next turn of the loop.
std::optional<Bytes> PostPollConnection::encode(const RequestInfo& info) {
    msg::RequestHeader header;
    // The first request is number 1. A request that then fails to encode uses up its number, and a
    // resend takes a new one.
    header.messageNumber = ++_messageNumber;
    // The session is read now and not when the request was queued, so a resend carries the one
    // that the new sign-in brought. A request from before a disconnect goes without, or it would
    // travel under the next player's session.
    if (!info.playerHasLeft()) {
        header.sessionId = info.parent->getSessionID();
        header.sessionKey = info.parent->getSessionKey();
    }
    try {
        return toBytes(msg::encodeRequest(header, *info.request));
    } catch (const msg::CodecError& failure) {
        const ServerError error{ServerError::ENCODING, failure.what()};
        Console::error("Error encoding message: " + error.text);
        // Waiting a turn keeps the continuation from running inside the sendMessage call that
        // queued it.
        platform::post([info, error] { info.fail(error, 0); });
        return std::nullopt;
    }
}

void PostPollConnection::post(const msg::Message& request, Bytes body) {
    if (_parent->SimulateNoNet) {
        const auto fail = [this, connection = _parent.lock()] {
            // The slot stays taken through the delay, so later requests queue up as they would
            // behind a real exchange.
            const RequestInfo info = *std::exchange(_currentRequest, std::nullopt);
            Console::warning("Post error: Simulated net error");
            info.fail({ServerError::IO, "Simulated net error"}, 0);
            sendPendingRequest();
        };
        platform::Timer::after(SIMULATED_FAILURE_DELAY_MS, {this, fail});
        return;
    }
    platform::Http::send(
        {
            .url = _url,
            .method = platform::HttpRequest::Method::Post,
            .headers = {{"messageType", msg::qualifiedName(request)}, {"Content-Type", msg::FRAME_CONTENT_TYPE}},
            .body = std::move(body),
            .timeoutMilliseconds = ResponseTimeout,
        },
        // The exchange keeps the connection alive until its answer, a replaced one too.
        {this, [this, connection = _parent.lock()](const HttpResponse& response) { onResponse(response); }});
}

void PostPollConnection::onResponse(const HttpResponse& response) {
    if (!_currentRequest) return Console::error("Got reply we weren't expecting");
    const RequestInfo info = *_currentRequest;
    // Emptied before any receiver runs, so that one which sends from its handler can start the
    // next exchange at once.
    _currentRequest.reset();
    if (response.error != HttpError::None) {
        info.fail(logTransferFailure(response), response.status);
        sendPendingRequest();
        return;
    }
    // Reporting does not end the handling: a 500 is reported and its body is still read as a
    // reply, while a 404 is read without a report.
    if (response.status >= FIRST_SERVER_FAILURE_STATUS) reportServerFailure(*info.request);
    // The next request travels while this answer's receivers run.
    sendPendingRequest();
    try {
        handlePostComplete(info, response.body, response.status);
    } catch (const msg::CodecError& failure) {
        Console::error(std::string("Exception in post complete: ") + failure.what());
        // The reply and the pushes are both decoded before the continuation is called, so a codec
        // failure in either finds it not yet run, and failing the request here answers it once.
        info.fail({ServerError::MESSAGE_HANDLING, failure.what()}, response.status);
    }
}

void PostPollConnection::handlePostComplete(const RequestInfo& info, ByteView body, int status) {
    msg::ReplyReader reader(viewAsText(body));
    const msg::MessagePtr reply = reader.readReply();
    if (reply) ReplyBounds::apply(*reply);
    if (const auto* errorReply = dynamic_cast<const msg::ErrorReply*>(reply.get())) {
        handleErrorReply(info, *errorReply, status);
        return;
    }
    const PushHandler replyHandler = PushHandlers::find(reply.get());
    // With nobody to take the reply, the pushes behind it are not read either; still uncleared,
    // they come again behind a later answer.
    if (!info.replyContinuation && !replyHandler) return;

    // What was pushed to a player who has left must not reach the next one's achievements or inbox.
    if (!info.playerHasLeft()) dispatchPushes(reader, *info.parent.lock());
    callGuarded("Exception in message handler for message " + nameOf(reply.get()) + ": ", [&] {
        if (info.replyContinuation) {
            info.replyContinuation(nullptr, reply.get(), info.request, status);
        } else {
            // The reply is not null here, since find gives no handler for a null message. The id 0
            // says that it is no stored push.
            replyHandler(*reply, 0);
        }
    });
}

// Each message is cleared once it is dealt with, even by a handler that failed or by none, which would fail again.
void PostPollConnection::dispatchPushes(msg::ReplyReader& reader, ServerConnection& parent) {
    for (int left = reader.readPushCount(); left > 0; --left) {
        const msg::Push push = reader.readPush();
        if (push.message) ReplyBounds::apply(*push.message);
        // The id is remembered before the handler runs. If push 42 arrives twice, the second copy
        // skips the handler but is still cleared below; a push with id 0 is handled each time and
        // never cleared.
        if (PushReceipts::firstSight(push.notificationId)) {
            const PushHandler handler = PushHandlers::find(push.message.get());
            if (handler) {
                callGuarded("Exception in notify handler for message " + nameOf(push.message.get()) + ": ",
                            [&] { handler(*push.message, push.notificationId); });
            } else {
                Console::error("Message from server with no handler! " + nameOf(push.message.get()));
            }
        }
        if (push.notificationId > 0) parent.clearNotification(push.notificationId);
    }
}

// Taken by value, because the lowered retriesLeft has to travel with the copy that is resent.
// Starting from 3, the first two INVALID_SESSION answers leave 2 and 1 and lead to a sign-in; the
// third leaves 0 and fails the request.
void PostPollConnection::handleErrorReply(RequestInfo info, const msg::ErrorReply& reply, int status) {
    const ServerError error{ServerError::SERVER, reply.message(), reply.error_code()};
    // A sign-in that waited for a sign-in would wait for itself.
    const bool isSignIn = info.request->GetDescriptor() == msg::SignIn::descriptor();
    if (error.errorID != msg::ErrorReply::INVALID_SESSION || isSignIn) {
        info.fail(error, status);
    } else if (info.playerHasLeft()) {
        info.fail({ServerError::REFUSED}, status);
    } else if (--info.retriesLeft <= 0) {
        Console::info("Invalid Session, no more retries, giving up");
        info.fail(error, status);
    } else {
        Console::info("Invalid Session, calling reconnect");
        const auto onSignIn = [this, info, error](const ServerError*, const msg::SignInReply* signIn,
                                                  int signInStatus) {
            if (signIn && signIn->success()) {
                resendLater(info);
            } else {
                // The caller gets the server's first complaint and not the reason why the sign-in
                // failed. A disconnect raises the generation before it ends the sign-in, so its
                // requests end here as REFUSED.
                info.fail(info.playerHasLeft() ? ServerError{ServerError::REFUSED} : error, signInStatus);
            }
        };
        info.parent->reconnect({this, onSignIn});
    }
}

void PostPollConnection::resendLater(const RequestInfo& info) {
    const auto resend = [this, info] {
        // Checked again because the player may leave during the delay. The copy keeps its old
        // generation, so a later player's session does not make it valid.
        if (info.playerHasLeft()) {
            info.fail({ServerError::REFUSED}, 0);
        } else {
            sendRequestInfo(info);
        }
    };
    platform::Timer::after(RESEND_DELAY_MS, {this, resend});
}
