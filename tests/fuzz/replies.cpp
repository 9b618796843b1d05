// Answers of the game server as the game reads them: the reply, then its pushes, each decoded by its message id.
// What decodes must encode again and read back as the same bytes, since the game stores some records it was sent.
#include "messages/Codec.h"
#include "messages/Frames.h"
#include "messages/proto/session.pb.h"
#include "support/Setup.h"

#include <google/protobuf/message.h>

namespace {

void check(const msg::MessagePtr& message) {
    if (!message) return;
    msg::describe(*message);
    std::string encoded;
    try {
        encoded = msg::encode(*message);
    } catch (const msg::CodecError&) {
        return; // A required field was missing, which reading allows.
    }
    const msg::MessagePtr copy(message->New());
    msg::decode(encoded, *copy);
    if (msg::encode(*copy) != encoded) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    msg::ReplyReader reader(asText(data, size));
    try {
        const msg::MessagePtr reply = reader.readReply();
        check(reply);
        if (reply && reply->GetDescriptor() == msg::ErrorReply::descriptor()) return 0;
        for (int left = reader.readPushCount(); left > 0; --left) check(reader.readPush().message);
    } catch (const msg::CodecError&) {
    }
    return 0;
}
