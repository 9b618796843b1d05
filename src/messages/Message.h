// What every record exchanged with the game server is, without the cost of the protobuf headers.
#pragma once

#include <memory>
#include <stdexcept>

namespace google::protobuf {
class Descriptor;
class Message;
} // namespace google::protobuf

namespace msg {

using Message = google::protobuf::Message;
using MessageType = google::protobuf::Descriptor; // `GameEnd::descriptor()` or `message.GetDescriptor()`
using MessagePtr = std::shared_ptr<Message>;

// The `version` of every request that has one, except SignIn.
constexpr int CLIENT_BUILD = 74766;
constexpr const char* CLIENT_VERSION = "2.8.8";

// Bytes that are no valid record or frame, or a record that cannot be written. The text never holds field values.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace msg
