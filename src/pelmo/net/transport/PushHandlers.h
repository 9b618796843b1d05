// Who handles each type of message that the server sends unasked.
#pragma once

#include "base/Callback.h"
#include "messages/Message.h"

// (message, notification id); the first parameter may be of the message's own type.
using PushHandler = Callback<const msg::Message&, int>;

namespace PushHandlers {

// Replaces the type's handler, with a warning when it had another.
void set(const msg::MessageType& type, const PushHandler& handler);
// Empty when there is no message, or its type has no handler.
PushHandler find(const msg::Message* message);

} // namespace PushHandlers
