// Sees each request through: checks the network first, retries what may pass, and shows failures when asked to.
#include "pelmo/net/NetMessageManager.h"

#include "base/Immortal.h"
#include "base/Text.h"
#include "messages/Codec.h"
#include "messages/MessageIds.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "platform/Timer.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

namespace {

using Code = msg::ErrorReply;

// Stands for a failure with no answer from a server. onNetChecked passes it when it ends a try
// without sending.
constexpr int NO_HTTP_STATUS = 0;
constexpr int HTTP_BAD_REQUEST = 400;
constexpr int HTTP_FORBIDDEN = 403;
constexpr int HTTP_INTERNAL_SERVER_ERROR = 500;
// The server could not keep what the request asked of it, for want of room on its disk.
constexpr int HTTP_INSUFFICIENT_STORAGE = 507;

// Such a failure says nothing about the network, and sending again would change nothing.
bool isLocal(const ServerError& error) {
    return error.type == ServerError::ENCODING || error.type == ServerError::REFUSED;
}

// Relies on the codes from NONE to TOO_SOON being one unbroken range. A code outside it counts as
// unknown.
bool isKnownCode(int errorID) {
    return errorID >= Code::NONE && errorID <= Code::TOO_SOON;
}

// A transfer that broke off after its status came failed like one that never came.
bool brokeOff(const ServerError& error) {
    return error.type == ServerError::IO;
}

// The order matters. Local failures can come with NO_HTTP_STATUS, so they must be ruled out before
// that status is taken as worth another try. 400 and 403 are final even if the transfer broke off.
// Any other status, such as 200, is judged by the error code, where only TOO_SOON passes.
bool mayPass(const ServerError& error, int httpStatus) {
    if (isLocal(error) || httpStatus == HTTP_BAD_REQUEST || httpStatus == HTTP_FORBIDDEN) return false;
    // A disk that is full may have room again by the next try.
    if (httpStatus == NO_HTTP_STATUS || httpStatus == HTTP_INTERNAL_SERVER_ERROR ||
        httpStatus == HTTP_INSUFFICIENT_STORAGE || brokeOff(error))
        return true;
    if (!isKnownCode(error.errorID)) {
        Console::error(fmt::format(" <-!! Unknown Error Code from Server: {}", error.errorID));
    }
    return error.errorID == Code::TOO_SOON;
}

struct PopupKeys {
    const char* title;
    const char* body = "ERROR_SERVER_BODY";
};

// A known code that came with a status decides the texts, and those up to OLD_VERSION blame the
// server. Otherwise the status decides: 400, 403 and 500 blame the server, and the rest, no status
// included, read as a timeout.
PopupKeys popupKeys(int errorID, int httpStatus) {
    if (httpStatus != NO_HTTP_STATUS && isKnownCode(errorID)) {
        if (errorID <= Code::OLD_VERSION) return {"ERROR_SERVER_TITLE"};
        return {"ERROR_CLIENT_TITLE", "ERROR_CLIENT_BODY"};
    }
    const bool serverFailed =
        httpStatus == HTTP_BAD_REQUEST || httpStatus == HTTP_FORBIDDEN || httpStatus == HTTP_INTERNAL_SERVER_ERROR;
    return {serverFailed ? "ERROR_SERVER_TITLE" : "ERROR_TIMEOUT_TITLE"};
}

} // namespace

// The state of one request across all its tries. The map shares it with the pending net check, the
// retry timer and the popup's button, so it outlives each single try.
struct NetMessageManager::MessageStatus {
    // The map's key is this record's bare address. Holding the record here keeps that address from
    // being reused while the request is tracked.
    msg::MessagePtr message;
    ServerGate::AnyContinuation callback;
    bool showError;
    bool retryable;
    // Automatic retries left; the player's own take it below zero.
    int retries;
    unsigned serial;
    // Kept beside the generation so that onNetChecked compares two numbers of the same connection.
    Ref<ServerConnection> server;
    // The connection's, when the request was made.
    int generation;
    // Milliseconds before the next retry.
    int wait = 0;

    // Automatic retries stop at 0, and the player's go on down to minus the manual limit. With
    // limits of 2 and 3, say, the count falls 2, 1, 0 by itself, then -1, -2, -3 by the button,
    // after which no retry is offered.
    bool shouldRetry(const ServerError& error, int httpStatus, bool automatic) const {
        if (!retryable || !mayPass(error, httpStatus) || (automatic && retries <= 0)) return false;
        return retries > -GameSettings::ClientCallRetryManualLimit;
    }

    std::string toString() const { return fmt::format("[{} #{}]", message->GetDescriptor()->name(), serial); }
};

NetMessageManager& NetMessageManager::instance() {
    return immortal<NetMessageManager>();
}

void NetMessageManager::sendMessage(const msg::MessagePtr& message, const ServerGate::AnyContinuation& continuation,
                                    SendOptions options) {
    // A copy of the map's entry. For a new record the lookup inserts an empty one, which
    // sendMessageToServer fills in.
    Status status = _sentMessages[message.get()];
    if (!status) {
        status = std::make_shared<MessageStatus>(MessageStatus{
            .message = message,
            .callback = continuation.retained(),
            .showError = options.showError,
            .retryable = options.retry,
            .retries = options.retry ? GameSettings::ClientCallRetryAutoLimit : 0,
            .serial = _serial++,
            .server = _server,
            .generation = _server->generation(),
        });
    }
    sendMessageToServer(status);
}

void NetMessageManager::sendMessageToServer(const Status& status) {
    // Must come before the check, since onMessageResponse finds a request only through this map,
    // even when nothing was sent.
    _sentMessages[status->message.get()] = status;
    ServerGate::ensureNetAvailable([this, status](bool available) { onNetChecked(status, available); },
                                   status->showError);
}

void NetMessageManager::onNetChecked(const Status& status, bool available) {
    // The check takes time, and each retry repeats it, so the player may have changed since the
    // request was made. A request that needs no session is sent all the same.
    const bool playerHasLeft = status->generation != status->server->generation();
    if (playerHasLeft && ServerGate::needsSession(*status->message)) {
        // REFUSED is neither retried nor shown, so the continuation hears of it at once.
        const ServerError error{ServerError::REFUSED};
        onMessageResponse(&error, nullptr, status->message, NO_HTTP_STATUS);
    } else if (available) {
        Console::info(" =-> Sending " + status->toString());
        _server->sendMessage(status->message, {this, &NetMessageManager::onMessageResponse});
    } else {
        Console::info(" =-X No Connection available for " + status->toString());
        // Without a status this counts as a failure that may pass, so it uses up retries like a
        // failed transfer.
        const ServerError error{ServerError::NETWORK};
        onMessageResponse(&error, nullptr, status->message, NO_HTTP_STATUS);
    }
}

void NetMessageManager::onMessageResponse(const ServerError* error, const msg::Message* reply,
                                          const msg::MessagePtr& request, int httpStatus) {
    // Done before the lookup, so that even an answer to an untracked request takes the spinner
    // down.
    if (std::exchange(_showingSpinner, false)) Alerts::port().clearSpinner();

    const auto found = _sentMessages.find(request.get());
    // A finished request has left the map, so a second answer ends here and cannot run the
    // continuation again.
    if (found == _sentMessages.end()) {
        Console::warning("Message " + msg::qualifiedName(*request) + ":{" + msg::describe(*request) +
                         "} not found in Sent. Possible duplicate response.");
        return;
    }
    // A copy, because erasing the entry below would destroy a reference into the map.
    const Status status = found->second;
    if (error) {
        onFailure(status, *error, httpStatus);
        return;
    }
    TolvanePelmo::setNetAvailable(true);
    Console::info(fmt::format(" <-= {} Recv {}", httpStatus, status->toString()));
    // Erased before the call, so that a continuation that sends the same record again starts a
    // fresh request with its own options and retries.
    _sentMessages.erase(request.get());
    status->callback.callOnce(nullptr, reply, *request);
}

void NetMessageManager::onFailure(const Status& status, const ServerError& error, int httpStatus) {
    // Any status, even 500, proves that a server was reached. Only a failure without one marks the
    // network as down.
    if (!isLocal(error)) TolvanePelmo::setNetAvailable(httpStatus != NO_HTTP_STATUS);

    const bool retry = status->shouldRetry(error, httpStatus, true);
    Console::info(fmt::format(" <-E {} {}{} Error {}", httpStatus, retry ? "Will Retry " : "", status->toString(),
                              error.toString()));
    if (retry) {
        // The request stays in the map while it waits, as it does while a popup offers the retry
        // button.
        retryMessage(status);
    } else if (status->showError && error.type != ServerError::REFUSED) {
        showErrorPopup(status, error, httpStatus);
    } else {
        _sentMessages.erase(status->message.get());
        status->callback.callOnce(&error, nullptr, *status->message);
    }
}

void NetMessageManager::retryMessage(const Status& status) {
    if (status->showError) {
        Alerts::port().showSpinner();
        _showingSpinner = true;
    }
    // The wait grows by one step each time and is not reset for the player's own retries: a step
    // of 1000 gives 1000, 2000, then 3000 ms.
    status->wait += GameSettings::ClientCallRetryTimeout;
    --status->retries;
    platform::Timer::after(status->wait, [this, status] {
        Console::info(fmt::format(" R-> Retrying {} retries left:{}", status->toString(), status->retries));
        sendMessageToServer(status);
    });
}

void NetMessageManager::showErrorPopup(const Status& status, const ServerError& error, int httpStatus) {
    const PopupKeys keys = popupKeys(error.errorID, httpStatus);
    // Both numbers are in hexadecimal: error 12 with status 500 reads "c:1f4".
    const std::string code = fmt::format("{} {:x}:{:x}", L["ERROR"], error.errorID, httpStatus);
    // The cause is told, which no network mends: for the server that the game runs itself, it is the player's disk.
    const bool diskFull = httpStatus == HTTP_INSUFFICIENT_STORAGE;
    const std::string title = L[diskFull ? "DISK_FULL" : keys.title];
    const std::string body = diskFull ? L["DISK_FULL_SERVER"] : Text::replaceFirst(L[keys.body], "%error%", code);

    // Passing false leaves out the automatic limit, so the button can appear once those retries
    // are used up.
    if (status->shouldRetry(error, httpStatus, false)) {
        Alerts::port().showWithButton(title, body, L["RETRY"], [this, status] { retryMessage(status); });
        return;
    }
    _sentMessages.erase(status->message.get());
    // The error is captured by copy, since the caller's may be a local that is gone when the
    // dialog calls back.
    Alerts::port().tellFailure(title, body,
                               [status, error] { status->callback.callOnce(&error, nullptr, *status->message); });
}
