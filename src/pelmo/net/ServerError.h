// Why a request to the game server failed.
#pragma once

#include "base/Text.h"

#include <string>

struct ServerError {
    // There is no connection or no session, or the player who made the request has signed out since.
    static constexpr const char* REFUSED = "error";
    // The server's own ErrorReply; errorID is then a msg::ErrorReply::ErrorCode.
    static constexpr const char* SERVER = "ServerError";
    // The request could not be written, so it never left.
    static constexpr const char* ENCODING = "encodingError";
    static constexpr const char* MESSAGE_HANDLING = "MessageHandlingError";
    static constexpr const char* IO = "ioError";
    static constexpr const char* SECURITY = "securityError";
    static constexpr const char* NETWORK = "networkError";

    std::string type;
    std::string text = {};
    int errorID = 0;

    // For the log: the text, which may be a server's, by its start alone.
    std::string toString() const {
        return "[" + type + " " + std::to_string(errorID) + " \"" + Text::quoted(text) + "\"]";
    }
};
