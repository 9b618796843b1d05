// Records to bytes and back. Use these, never protobuf's own Parse and Serialize, which differ from our wire rules:
//  - a missing required field is no error when reading;
//  - required numbers and flags are always written, set or not;
//  - a singular field that arrives twice is refused, not merged;
//  - enum values outside their set survive, which is why the .proto files declare enum fields as int32.
// Unknown fields are kept and written back.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "messages/Message.h"

namespace msg {

// Throws CodecError when a required text or record is not set, at any depth.
std::string encode(const Message& message);

// The first required text or record that is not set, at any depth, as "Record.field": what encode() refuses to write.
// Empty when encode() takes the record. The entries of the lists that `passOver` names ("msg.Record.field") are not
// looked into.
std::string missingField(const Message& message, std::span<const std::string_view> passOver = {});
// The same for a record as it arrived, where a required number or flag that is not set is missing too: a writer that
// keeps these rules writes every one.
std::string absentField(const Message& message, std::span<const std::string_view> passOver = {});

// Replaces the contents of `message`. Throws CodecError and leaves it empty when the bytes are malformed.
void decode(std::string_view bytes, Message& message);

template <typename T>
T decode(std::string_view bytes) {
    T message;
    decode(bytes, message);
    return message;
}

// A varint byte count, then the encoding.
std::string encodeDelimited(const Message& message);

// Reads one such record from the front of `bytes` and returns how many bytes it took.
size_t decodeDelimited(std::string_view bytes, Message& message);

// The record on one line for a log, without credentials, session keys or receipt signatures.
std::string describe(const Message& message);

} // namespace msg
