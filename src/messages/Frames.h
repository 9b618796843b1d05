// The bodies of a POST to the game server and of its answer. All integers are big-endian.
//
// Request: session id, session key, -2, three version bytes, 2, build, message number, 16-bit message id, message.
// Answer:  message number, frame, and unless the frame is an ErrorReply a 16-bit count of (notification id, frame).
// Frame:   16-bit length (65535: a 32-bit length follows), then that many bytes: 16-bit message id and message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Message.h"

namespace msg {

constexpr size_t REQUEST_HEADER_SIZE = 29;
constexpr const char* FRAME_CONTENT_TYPE = "application/octet-stream";

// "2.8.8" gives 2, 8, 8, and "dev" gives 127 three times. Each number keeps its low eight bits.
std::array<uint8_t, 3> versionBytes(std::string_view version);

struct RequestHeader {
    uint32_t sessionId = 0;
    uint32_t sessionKey = 0;
    uint32_t messageNumber = 0;
    std::array<uint8_t, 3> version = versionBytes(CLIENT_VERSION);
    int32_t build = CLIENT_BUILD;
};

struct Request {
    RequestHeader header;
    MessagePtr message; // Never null.
};

// A message that the server sends unasked, behind a reply.
struct Push {
    int32_t notificationId = 0;
    MessagePtr message; // Null for a frame of id 0.
};

// Throws CodecError: "Unknown message: " and the qualified name for a type without an id, or as encode() does.
std::string encodeRequest(const RequestHeader& header, const Message& message);
Request decodeRequest(std::string_view body);

// A push as it was encoded when it was made: its message's id and bytes, which go out as they stand.
struct EncodedPush {
    int32_t notificationId = 0;
    int messageId = 0;
    std::string bytes;
};

// A null `reply` is sent as id 0. Nothing follows an ErrorReply, so its pushes are left out.
std::string encodeReply(uint32_t messageNumber, const Message* reply, const std::vector<Push>& pushes = {});
// The same, with pushes that are not encoded again: the body is the one that their messages would give.
std::string encodeReply(uint32_t messageNumber, const Message* reply, const std::vector<EncodedPush>& pushes);

// Reads an answer piece by piece, so that pushes before a damaged one can still be handled: readReply(), then
// unless it was an ErrorReply readPushCount() and as many readPush(). Each throws CodecError on truncated data,
// a length that does not fit the body, an unknown id or an undecodable message. `body` must outlive the reader.
class ReplyReader {
public:
    explicit ReplyReader(std::string_view body)
        : _rest(body) {}

    MessagePtr readReply(); // Null for id 0.
    int readPushCount();    // A negative count reads as 0.
    Push readPush();

private:
    MessagePtr readFrame();

    std::string_view _rest;
};

} // namespace msg
