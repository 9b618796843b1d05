// Who handles each type of message that the server sends unasked.
#include "pelmo/net/transport/PushHandlers.h"

#include "base/Immortal.h"
#include "messages/MessageIds.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <map>

namespace {

// Keeps one map from message type id to handler, which set fills and find reads for pushes and for
// replies without a continuation.
struct Handlers {
    std::map<int, PushHandler> byId;
};

} // namespace

void PushHandlers::set(const msg::MessageType& type, const PushHandler& handler) {
    const int id = msg::idOf(type);
    PushHandler& slot = immortal<Handlers>().byId[id];
    // Setting the same handler again, or replacing one that has expired, gives no warning. The new
    // handler wins in each case.
    if (slot && !slot.expired() && slot != handler)
        Console::warning(fmt::format("Message handler ID conflic at {}", id));
    slot = handler;
}

PushHandler PushHandlers::find(const msg::Message* message) {
    const auto& handlersById = immortal<Handlers>().byId;
    const auto found = message ? handlersById.find(msg::idOf(*message)) : handlersById.end();
    return found == handlersById.end() ? PushHandler() : found->second;
}
