// Messages as values of a local store.
#include "pelmo/core/StoredRecords.h"

#include "messages/Codec.h"

#include <google/protobuf/message.h>

namespace {

// Stored data carries this name, so it must not follow a renaming of the package.
std::string storedTypeName(const msg::Message& message) {
    const msg::MessageType& type = *message.GetDescriptor();
    return "tvl.studios.zadadodedezad.messages" + type.full_name().substr(type.file()->package().size());
}

} // namespace

Value StoredRecords::write(const msg::Message& message) {
    return Value::Record{storedTypeName(message), toBytes(msg::encode(message))};
}

std::string StoredRecords::typeName(const msg::Message& message) {
    return storedTypeName(message);
}

bool StoredRecords::read(const Value& value, msg::Message& message) {
    const Value::Record* record = value.record();
    if (!record || record->typeName != storedTypeName(message)) return false;
    try {
        msg::decode(viewAsText(record->bytes), message);
        return true;
    } catch (const msg::CodecError&) {
        return false;
    }
}
