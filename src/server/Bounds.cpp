// Bounds on the texts and lists of every request, checked before its handler runs.
#include "server/Bounds.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "base/Value.h"
#include "messages/Codec.h"
#include "server/Call.h"

namespace server {
namespace {

using Field = google::protobuf::FieldDescriptor;

// The texts that the game sends longer than LONGEST_TEXT, with their own bounds in bytes.
constexpr std::array<std::pair<std::string_view, size_t>, 7> LONGER_TEXTS = {{
    // The billing service's receipt and its signature, as it gave them.
    {"msg.GoogleProductPurchased.data", 8192},
    {"msg.GoogleProductPurchased.signature", 2048},
    // A push service's token for the device, which is kept nowhere here.
    {"msg.RegisterPushToken.token", 4096},
    // A report as the game cuts it, to 1500 units of UTF-16: three bytes at most each.
    {"msg.ErrorReport.error", 4500},
    // A message to a friend: its words, with the names of both players in them.
    {"msg.SendPlayerMessage.message_content", 1024},
    {"msg.SendPlayerMessage.message_header", 1024},
    {"msg.SendPushMessage.message_content", 1024},
}};

// The lists that the game keeps shorter than MOST_ENTRIES, where reading what a longer one holds would cost much.
constexpr std::array<std::pair<std::string_view, int>, 1> SHORTER_LISTS = {{
    // The stored games that it sends in one batch; each may hold lists of its own.
    {"msg.SyncOfflinePlay.offline_games", 50},
}};

// Lists whose entries the handler skips, one by one, when one lacks a field that it needs, as it skips one that it does
// not believe: refusing the request would hold up the good entries in it for ever.
constexpr std::array<std::string_view, 1> ENTRIES_SKIPPED_WHEN_INCOMPLETE = {"msg.SyncOfflinePlay.offline_games"};

// Records whose every list the games bound by the hole, more tightly, and refuse as they refuse a forged game.
constexpr std::array<std::string_view, 3> LISTS_BOUNDED_BY_THE_HOLE = {"msg.GameStart", "msg.GameEnd", "msg.GameStats"};

[[noreturn]] void refuse(const std::string& text) {
    throw Refusal(msg::ErrorReply::INVALID_DATA, text);
}

size_t longestOf(const Field& field) {
    const auto named = std::ranges::find(LONGER_TEXTS, field.full_name(), &std::pair<std::string_view, size_t>::first);
    return named == LONGER_TEXTS.end() ? LONGEST_TEXT : named->second;
}

int mostOf(const Field& field) {
    const auto named = std::ranges::find(SHORTER_LISTS, field.full_name(), &std::pair<std::string_view, int>::first);
    return named == SHORTER_LISTS.end() ? MOST_ENTRIES : named->second;
}

void checkText(const Field& field, const std::string& text) {
    if (text.size() > longestOf(field)) {
        refuse(fmt::format("{}.{} is longer than the game sends.", field.containing_type()->name(), field.name()));
    }
}

void checkFields(const msg::Message& message) {
    const msg::MessageType& type = *message.GetDescriptor();
    const auto& reflection = *message.GetReflection();
    const bool listsAreBounded =
        std::ranges::find(LISTS_BOUNDED_BY_THE_HOLE, type.full_name()) != LISTS_BOUNDED_BY_THE_HOLE.end();
    std::string scratch;
    for (int index = 0; index < type.field_count(); ++index) {
        const Field& field = *type.field(index);
        const bool isText = field.cpp_type() == Field::CPPTYPE_STRING;
        const bool isRecord = field.cpp_type() == Field::CPPTYPE_MESSAGE;
        if (!field.is_repeated()) {
            if (!reflection.HasField(message, &field)) continue;
            if (isText) checkText(field, reflection.GetStringReference(message, &field, &scratch));
            if (isRecord) checkFields(reflection.GetMessage(message, &field));
            continue;
        }
        const int count = reflection.FieldSize(message, &field);
        if (count > mostOf(field) && !listsAreBounded) {
            refuse(fmt::format("{}.{} has more entries than the game sends.", type.name(), field.name()));
        }
        // Such a game is refused or skipped for its list alone, and its entries are not read.
        if ((!isText && !isRecord) || count > MOST_ENTRIES) continue;
        for (int entry = 0; entry < count; ++entry) {
            if (isText) checkText(field, reflection.GetRepeatedStringReference(message, &field, entry, &scratch));
            if (isRecord) checkFields(reflection.GetRepeatedMessage(message, &field, entry));
        }
    }
}

} // namespace

void checkBounds(const msg::Message& request) {
    checkFields(request);
    // A record that lacks a text or record cannot be written again, as a report is to be compared with its repeats, or
    // kept; one that lacks a number or flag was not written by the game, which writes every one, and would be read as
    // if it were 0.
    if (const std::string missing = msg::absentField(request, ENTRIES_SKIPPED_WHEN_INCOMPLETE); !missing.empty()) {
        refuse(missing + " is not set.");
    }
}

void checkBounds(const Value& json) {
    if (json.isString() && json.asString().size() > LONGEST_TEXT) refuse("A text of the request is too long.");
    if (json.isArray()) {
        if (std::ssize(json.items()) > MOST_JSON_ENTRIES) refuse("A list of the request is too long.");
        for (const Value& item : json.items()) checkBounds(item);
    }
    if (json.isObject()) {
        for (const auto& [key, member] : json.members()) {
            if (key.size() > LONGEST_TEXT) refuse("A name in the request is too long.");
            checkBounds(member);
        }
    }
}

} // namespace server
