// Message ids, read from the fields of the Protocol record.
#include "messages/MessageIds.h"

#include <google/protobuf/descriptor.h>

#include "messages/proto/protocol.pb.h"

namespace msg {
namespace {

// Generated descriptors exist once each, so comparing addresses tells whether a type shares its
// .proto file with SignIn.
std::string packageOf(const MessageType& type) {
    const bool isSession = type.file() == SignIn::descriptor()->file();
    return isSession ? "tvl.studios.harbex.messages" : "tvl.studios.zadadodedezad.messages";
}

} // namespace

// A type's id is the number of the Protocol field that has this type; of two such fields, the one
// declared first counts.
int idOf(const MessageType& type) {
    const MessageType& table = *Protocol::descriptor();
    for (int index = 0; index < table.field_count(); ++index) {
        if (table.field(index)->message_type() == &type) return table.field(index)->number();
    }
    return NO_MESSAGE_ID;
}

int idOf(const Message& message) {
    return idOf(*message.GetDescriptor());
}

// Id 0 gives null too, as protobuf has no field number 0.
MessagePtr createMessage(int id) {
    const auto* field = Protocol::descriptor()->FindFieldByNumber(id);
    if (!field) return nullptr;
    return MessagePtr(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(field->message_type())->New());
}

// Nothing is sorted here: the ids rise only as long as Protocol declares its fields by rising
// number.
std::vector<int> allMessageIds() {
    const MessageType& table = *Protocol::descriptor();
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(table.field_count()));
    for (int index = 0; index < table.field_count(); ++index) ids.push_back(table.field(index)->number());
    return ids;
}

std::string qualifiedName(const Message& message) {
    const MessageType& type = *message.GetDescriptor();
    return packageOf(type) + "::" + type.name();
}

std::string fullName(const Message& message) {
    const MessageType& type = *message.GetDescriptor();
    // Cutting off the .proto package leaves the leading dot, as in ".SyncOfflinePlay.GameSession",
    // so no separator is added; name() would lose the outer type.
    return packageOf(type) + type.full_name().substr(type.file()->package().size());
}

} // namespace msg
