// What a request may carry at all, whichever handler takes it: each text and list of it, at any depth, is no longer
// than the game itself ever makes one. The handlers bound their own lists more tightly where they know more.
#pragma once

#include <cstddef>

#include "messages/Message.h"

class Value;

namespace server {

// Bytes of any text of a request, but those named in Bounds.cpp.
constexpr size_t LONGEST_TEXT = 256;
// Entries of any list of a request, but those of a game, which the games bound by the hole: the used units that
// GetGameData may list.
constexpr int MOST_ENTRIES = 1000;
// Entries of any list in a JSON request: the users that one /social/users asks for.
constexpr int MOST_JSON_ENTRIES = 200;

// Throws Refusal(INVALID_DATA), naming the field, before anything of the request is acted on: for a text or list longer
// than the game sends, and for a required field of any kind that is not set (but in a sync's games, which it
// skips).
void checkBounds(const msg::Message& request);
void checkBounds(const Value& json);

} // namespace server
