// Records written as JSON, which is how the data files hold them. Keys are the field names of the .proto files.
//
//   data/products.json       StoreProducts
//   data/premium_items.json  GetGameSettingsReply, with premium_items alone
//   data/buffs.json          Buffs
#pragma once

#include <string_view>

#include "messages/Message.h"

class Value;

namespace msg {

// Replaces the contents of `message`. Throws CodecError on bad JSON, an unknown key or a value of the wrong type.
// As on the wire, a required field may be missing.
void fromJson(std::string_view text, Message& message);
void fromValue(const Value& object, Message& message);

template <typename T>
T fromJson(std::string_view text) {
    T message;
    fromJson(text, message);
    return message;
}

} // namespace msg
