// Messages as values of a local store.
#pragma once

#include "base/Value.h"
#include "messages/Message.h"

namespace StoredRecords {

// Throws msg::CodecError when a required text or record of the message is not set.
Value write(const msg::Message& message);
// False when the value is no intact record of the message's type.
bool read(const Value& value, msg::Message& message);
// The type that a record of the message carries.
std::string typeName(const msg::Message& message);

template <class Messages>
Value writeAll(const Messages& messages) {
    Value list = Value::Array();
    for (const auto& message : messages) list.push(write(message));
    return list;
}

// Leaves out what cannot be read.
template <class Message>
std::vector<Message> readAll(const Value& list) {
    std::vector<Message> messages;
    for (const Value& item : list.items()) {
        if (Message message; read(item, message)) messages.push_back(std::move(message));
    }
    return messages;
}

} // namespace StoredRecords
