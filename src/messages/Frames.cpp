// Writing and reading request and answer bodies.
#include "messages/Frames.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "messages/Codec.h"
#include "messages/MessageIds.h"
#include "messages/proto/session.pb.h"

namespace msg {
namespace {

constexpr uint32_t HEADER_MARK = 0xFFFFFFFE;
constexpr uint32_t HEADER_FORMAT = 2;
// In the 16-bit length this value says that the real length follows in 32 bits.
constexpr uint16_t LONG_FRAME = 0xFFFF;

template <typename Integer>
void put(std::string& bytes, Integer value) {
    // Highest byte first. The argument's type sets how many bytes are written, so the casts at the
    // calls are part of the format.
    for (int shift = 8 * (sizeof(Integer) - 1); shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
}

template <typename Integer>
Integer take(std::string_view& bytes) {
    if (bytes.size() < sizeof(Integer)) throw CodecError("Unexpected end of data");
    // Holds 32 bits, so Integer may have at most four bytes. The final cast restores the sign: FF
    // FF read as int16_t is -1.
    uint32_t value = 0;
    for (const char byte : bytes.substr(0, sizeof(Integer))) value = value << 8 | static_cast<uint8_t>(byte);
    bytes.remove_prefix(sizeof(Integer));
    return static_cast<Integer>(value);
}

void putIdAndMessage(std::string& bytes, const Message* message) {
    const int id = message ? idOf(*message) : NO_MESSAGE_ID;
    // Without this, an unregistered message would be written under the id that stands for no
    // message, and the reader would return null.
    if (message && id == NO_MESSAGE_ID) throw CodecError("Unknown message: " + qualifiedName(*message));
    put(bytes, static_cast<uint16_t>(id));
    if (message) bytes += encode(*message);
}

MessagePtr readIdAndMessage(std::string_view bytes) {
    // Everything after the id is taken as the message, so the caller must pass a view that ends
    // where the message does.
    const int id = take<uint16_t>(bytes);
    if (id == NO_MESSAGE_ID) return nullptr;
    MessagePtr message = createMessage(id);
    if (!message) throw CodecError(fmt::format("Unknown message id: {}", id));
    decode(bytes, *message);
    return message;
}

void putLength(std::string& bytes, size_t length) {
    // A length of 70000 is written as FF FF 00 01 11 70. Exactly 65535 takes the long form too,
    // since its short form is the marker.
    put(bytes, static_cast<uint16_t>(std::min<size_t>(length, LONG_FRAME)));
    if (length >= LONG_FRAME) put(bytes, static_cast<int32_t>(length));
}

void putFrame(std::string& bytes, const Message* message) {
    // Built apart because the length goes in front and is known only once the message is encoded.
    std::string content;
    putIdAndMessage(content, message);
    putLength(bytes, content.size());
    bytes += content;
}

// What putFrame() writes for a message of that id and encoding.
void putFrame(std::string& bytes, int messageId, std::string_view encoded) {
    // The length counts the two bytes of the id as well as the encoding.
    putLength(bytes, sizeof(uint16_t) + encoded.size());
    put(bytes, static_cast<uint16_t>(messageId));
    bytes += encoded;
}

// The message number and the reply; false when nothing may follow.
bool putReply(std::string& bytes, uint32_t messageNumber, const Message* reply) {
    put(bytes, messageNumber);
    putFrame(bytes, reply);
    // After an ErrorReply not even a push count is written, so reading one there throws for lack
    // of data.
    return !reply || reply->GetDescriptor() != ErrorReply::descriptor();
}

} // namespace

std::array<uint8_t, 3> versionBytes(std::string_view version) {
    if (version == "dev") version = "127.127.127";
    std::array<uint8_t, 3> bytes{};
    for (uint8_t& byte : bytes) {
        int number = 0;
        // Stops at the first character that is no digit and leaves 0 where there is no number.
        // "1.2" gives 1, 2, 0, since the bytes start at zero.
        std::from_chars(version.data(), version.data() + version.size(), number);
        byte = static_cast<uint8_t>(number);
        const size_t dot = version.find('.');
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return bytes;
}

std::string encodeRequest(const RequestHeader& header, const Message& message) {
    std::string bytes;
    // The order and widths must match decodeRequest, which reads 27 bytes before the message id.
    put(bytes, header.sessionId);
    put(bytes, header.sessionKey);
    put(bytes, HEADER_MARK);
    for (const uint8_t number : header.version) put(bytes, number);
    put(bytes, HEADER_FORMAT);
    put(bytes, header.build);
    put(bytes, header.messageNumber);
    putIdAndMessage(bytes, &message);
    return bytes;
}

Request decodeRequest(std::string_view body) {
    Request request;
    request.header.sessionId = take<uint32_t>(body);
    request.header.sessionKey = take<uint32_t>(body);
    const auto mark = take<uint32_t>(body);
    for (uint8_t& number : request.header.version) number = take<uint8_t>(body);
    const auto format = take<uint32_t>(body);
    // The mark stands before the version and the format after it, so both are tested once the
    // version has been read; the build and message number are read only when they hold.
    if (mark != HEADER_MARK || format != HEADER_FORMAT) throw CodecError("Invalid request header");
    request.header.build = take<int32_t>(body);
    request.header.messageNumber = take<uint32_t>(body);
    request.message = readIdAndMessage(body);
    // Id 0 or not, the id for no message is valid in a reply's frame but not in a request.
    if (!request.message) throw CodecError("Request without a message");
    return request;
}

std::string encodeReply(uint32_t messageNumber, const Message* reply, const std::vector<Push>& pushes) {
    std::string bytes;
    if (!putReply(bytes, messageNumber, reply)) return bytes;
    put(bytes, static_cast<int16_t>(pushes.size()));
    for (const Push& push : pushes) {
        put(bytes, push.notificationId);
        putFrame(bytes, push.message.get());
    }
    return bytes;
}

// Writes the same layout as the overload above, from messages that are already encoded, so they
// are not encoded again here.
std::string encodeReply(uint32_t messageNumber, const Message* reply, const std::vector<EncodedPush>& pushes) {
    std::string bytes;
    if (!putReply(bytes, messageNumber, reply)) return bytes;
    put(bytes, static_cast<int16_t>(pushes.size()));
    for (const EncodedPush& push : pushes) {
        put(bytes, push.notificationId);
        putFrame(bytes, push.messageId, push.bytes);
    }
    return bytes;
}

// The reading methods share `_rest` and must be called in the order written: the reply, the push
// count, then each push. The message number is stepped over, not returned.
MessagePtr ReplyReader::readReply() {
    take<uint32_t>(_rest);
    return readFrame();
}

int ReplyReader::readPushCount() {
    return std::max<int>(take<int16_t>(_rest), 0);
}

Push ReplyReader::readPush() {
    const auto notificationId = take<int32_t>(_rest);
    return {notificationId, readFrame()};
}

MessagePtr ReplyReader::readFrame() {
    int64_t length = take<uint16_t>(_rest);
    if (length == LONG_FRAME) length = take<int32_t>(_rest);
    // A long length is signed and may arrive negative; the 64-bit variable lets both tests run
    // without wrapping.
    if (length < 0 || length > std::ssize(_rest)) throw CodecError(fmt::format("Invalid message length: {}", length));
    const std::string_view frame = _rest.substr(0, static_cast<size_t>(length));
    // Moves on before decoding, so the reader already stands behind this frame if its message
    // throws.
    _rest.remove_prefix(frame.size());
    return readIdAndMessage(frame);
}

} // namespace msg
