// The 16-bit ids and the qualified names by which message types are known on the wire.
#pragma once

#include <string>
#include <vector>

#include "messages/Message.h"

namespace msg {

// Stands for no message in a frame, and for a type that only travels inside other records.
constexpr int NO_MESSAGE_ID = 0;

int idOf(const MessageType& type);
int idOf(const Message& message);

// A new, empty record; null when no type has that id.
MessagePtr createMessage(int id);

// Ascending.
std::vector<int> allMessageIds();

// "tvl.studios.harbex.messages::SignIn": the "messageType" header of a request.
std::string qualifiedName(const Message& message);

// "tvl.studios.zadadodedezad.messages.SyncOfflinePlay.GameSession": the type's name in the local stores.
std::string fullName(const Message& message);

} // namespace msg
