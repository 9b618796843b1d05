// Records to bytes and back: protobuf's encoding, with our checks before reading and our defaults before writing.
#include "messages/Codec.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace msg {
namespace {

using Field = google::protobuf::FieldDescriptor;

// The low three bits of a field's tag. The group types 3 and 4 are left out, so checkValue refuses
// them along with 6 and 7.
enum class WireType { VARINT = 0, FIXED64 = 1, DELIMITED = 2, FIXED32 = 5 };

// Compared with protobuf's full names, which use the spelling of the .proto file. A field renamed
// there must be renamed here too, or describe() will print it.
constexpr std::array<std::string_view, 9> SECRET_FIELDS = {
    "msg.SignIn.auth_key",
    "msg.SignIn.access_token",
    "msg.SignInReply.session_key",
    "msg.SignInReply.auth_token",
    "msg.RegisterPushToken.token",
    "msg.GoogleProductPurchased.signature",
    "msg.ItunesProductPurchased.receipt",
    "msg.AmazonProductPurchased.purchase_token",
    "msg.FacebookProductPurchased.signature",
};

// Thrown when the bytes run out inside a value or a varint does not end. It has its own type so
// that checkNested can tell it from other errors; callers can catch it as a CodecError.
struct EndedInsideValue : CodecError {
    using CodecError::CodecError;
};

// Takes seven bits a byte, lowest first, until a byte has its top bit clear: AC 02 gives 0x2C + (2
// << 7) = 300. The shift stops below 64, so ten bytes without an end are refused.
uint64_t takeVarint(std::string_view& bytes) {
    uint64_t value = 0;
    for (int shift = 0; shift < 64 && !bytes.empty(); shift += 7) {
        const auto byte = static_cast<uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
    throw EndedInsideValue("Invalid varint");
}

// Returns a view into the caller's bytes, not a copy, and moves `bytes` past it.
std::string_view take(std::string_view& bytes, uint64_t length) {
    if (length > bytes.size()) throw EndedInsideValue(fmt::format("Invalid message length: {}", length));
    const std::string_view front = bytes.substr(0, length);
    bytes.remove_prefix(length);
    return front;
}

void checkPacked(std::string_view bytes) {
    if (!bytes.empty() && (bytes.back() & 0x80) != 0) throw CodecError("Invalid packed repeated data");
}

void checkFields(std::string_view bytes, const MessageType& type);

void checkNested(std::string_view bytes, const MessageType& type) {
    try {
        checkFields(bytes, type);
    } catch (const EndedInsideValue&) {
        // The record's full length was there, so running out inside it means its content is
        // malformed, not that more input is needed.
        throw CodecError("Invalid nested message");
    }
}

void checkValue(std::string_view& bytes, WireType wireType, const Field* field) {
    switch (wireType) {
    case WireType::VARINT: takeVarint(bytes); return;
    case WireType::FIXED64: take(bytes, 8); return;
    case WireType::FIXED32: take(bytes, 4); return;
    case WireType::DELIMITED: {
        const uint64_t length = takeVarint(bytes);
        const std::string_view content = take(bytes, length);
        // The field is null for a number that the schema does not know; its content is then
        // stepped over unread.
        if (field && field->message_type()) checkNested(content, *field->message_type());
        if (field && field->is_packable()) checkPacked(content);
        return;
    }
    }
    throw CodecError(fmt::format("Invalid wire type: {}", static_cast<int>(wireType)));
}

// No record type contains itself, so the input cannot drive this recursion deeper than the schema.
void checkFields(std::string_view bytes, const MessageType& type) {
    // Indexed by the field's place in the record, not by its number, since numbers may have gaps.
    std::vector<bool> seen(static_cast<size_t>(type.field_count()));
    while (!bytes.empty()) {
        const auto tag = static_cast<uint32_t>(takeVarint(bytes));
        // The tag holds the field number above the three bits of wire type: 0x12 is field 2,
        // delimited.
        const Field* field = type.FindFieldByNumber(static_cast<int>(tag >> 3));
        if (field && !field->is_repeated()) {
            const auto index = static_cast<size_t>(field->index());
            if (seen[index]) {
                throw CodecError(
                    fmt::format("Bad data format: {}.{} cannot be set twice.", type.name(), field->json_name()));
            }
            seen[index] = true;
        }
        checkValue(bytes, static_cast<WireType>(tag & 7), field);
    }
}

// Calls `visit` for each field of the record and of every record inside it.
void forEachField(Message& message, void (*visit)(Message&, const Field&)) {
    const MessageType& type = *message.GetDescriptor();
    const auto& reflection = *message.GetReflection();
    for (int index = 0; index < type.field_count(); ++index) {
        const Field* field = type.field(index);
        // Runs before the descent, so a record that the visitor clears is not entered.
        visit(message, *field);
        if (!field->message_type()) continue;
        if (field->is_repeated()) {
            for (int element = 0; element < reflection.FieldSize(message, field); ++element) {
                forEachField(*reflection.MutableRepeatedMessage(&message, field, element), visit);
            }
        } else if (reflection.HasField(message, field)) {
            // MutableMessage would create an unset record, and an empty one would then be written;
            // hence the HasField test above.
            forEachField(*reflection.MutableMessage(&message, field), visit);
        }
    }
}

// A required number or flag that is not set is written as its default.
bool isWrittenUnset(const Field& field) {
    // Must name the same types as the cases in fillIfRequired, or missingField would disagree with
    // what encode() refuses.
    return field.cpp_type() == Field::CPPTYPE_INT32 || field.cpp_type() == Field::CPPTYPE_DOUBLE ||
           field.cpp_type() == Field::CPPTYPE_BOOL;
}

std::string nameOf(const Field& field) {
    // Uses the JSON name, normally in camel case, so this text cannot serve as a `passOver` entry,
    // which is matched against the full name.
    return fmt::format("{}.{}", field.containing_type()->name(), field.json_name());
}

void fillIfRequired(Message& message, const Field& field) {
    const auto& reflection = *message.GetReflection();
    if (!field.is_required() || reflection.HasField(message, &field)) return;
    switch (field.cpp_type()) {
    case Field::CPPTYPE_INT32: return reflection.SetInt32(&message, &field, field.default_value_int32());
    case Field::CPPTYPE_DOUBLE: return reflection.SetDouble(&message, &field, field.default_value_double());
    case Field::CPPTYPE_BOOL: return reflection.SetBool(&message, &field, field.default_value_bool());
    default: throw CodecError(nameOf(field) + " is not set.");
    }
}

void clearIfSecret(Message& message, const Field& field) {
    if (std::ranges::find(SECRET_FIELDS, field.full_name()) != SECRET_FIELDS.end()) {
        message.GetReflection()->ClearField(&message, &field);
    }
}

std::unique_ptr<Message> copyOf(const Message& message) {
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    return copy;
}

} // namespace

std::string encode(const Message& message) {
    // The defaults go into a copy, so the caller's record keeps its unset fields. Partial
    // serialising is enough, as the walk has already thrown for a required field it could not
    // fill.
    const auto complete = copyOf(message);
    forEachField(*complete, fillIfRequired);
    return complete->SerializePartialAsString();
}

namespace {

// Searches depth first in the order of declaration and stops at the first gap; an empty string
// means that there is none.
std::string firstMissing(const Message& message, std::span<const std::string_view> passOver, bool numbersToo) {
    const MessageType& type = *message.GetDescriptor();
    const auto& reflection = *message.GetReflection();
    for (int index = 0; index < type.field_count(); ++index) {
        const Field& field = *type.field(index);
        if (field.is_required() && !reflection.HasField(message, &field) && (numbersToo || !isWrittenUnset(field))) {
            return nameOf(field);
        }
        // The test above comes first, so a field named in `passOver` must still be set if it is
        // required; only its content is skipped.
        if (!field.message_type() || std::ranges::find(passOver, field.full_name()) != passOver.end()) continue;
        if (field.is_repeated()) {
            for (int element = 0; element < reflection.FieldSize(message, &field); ++element) {
                std::string missing =
                    firstMissing(reflection.GetRepeatedMessage(message, &field, element), passOver, numbersToo);
                if (!missing.empty()) return missing;
            }
        } else if (reflection.HasField(message, &field)) {
            std::string missing = firstMissing(reflection.GetMessage(message, &field), passOver, numbersToo);
            if (!missing.empty()) return missing;
        }
    }
    return {};
}

} // namespace

std::string missingField(const Message& message, std::span<const std::string_view> passOver) {
    return firstMissing(message, passOver, false);
}

std::string absentField(const Message& message, std::span<const std::string_view> passOver) {
    return firstMissing(message, passOver, true);
}

void decode(std::string_view bytes, Message& message) {
    // Clearing before the checks leaves the record empty when they throw. They must precede the
    // parse, because protobuf accepts a repeated singular field without complaint.
    message.Clear();
    checkFields(bytes, *message.GetDescriptor());
    if (!message.ParsePartialFromString(std::string(bytes))) {
        // A failed parse may have filled part of the record.
        message.Clear();
        throw CodecError("Invalid nested message");
    }
}

std::string encodeDelimited(const Message& message) {
    const std::string body = encode(message);
    std::string bytes;
    size_t length = body.size();
    // The cast keeps the low byte: 300 | 0x80 gives AC, then 300 >> 7 gives the last byte, 02.
    for (; length >= 0x80; length >>= 7) bytes += static_cast<char>(length | 0x80);
    bytes += static_cast<char>(length);
    return bytes + body;
}

size_t decodeDelimited(std::string_view bytes, Message& message) {
    std::string_view rest = bytes;
    const uint64_t length = takeVarint(rest);
    // `take` throws before decode starts if the record is incomplete, so `message` is then
    // untouched. A body of 300 bytes returns 302, its two length bytes included.
    decode(take(rest, length), message);
    return bytes.size() - rest.size();
}

std::string describe(const Message& message) {
    const auto visible = copyOf(message);
    // Unknown fields have no name to match against the list, so they are dropped rather than
    // printed.
    visible->DiscardUnknownFields();
    forEachField(*visible, clearIfSecret);
    return visible->ShortDebugString();
}

} // namespace msg
