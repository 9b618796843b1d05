// The numbers and texts that a server's answer brings, brought within what each field can mean before the game reads
// them.
#pragma once

#include "messages/Message.h"

namespace ReplyBounds {

// Every number of the message and of the messages inside it: a count, an id, a moment, a span of time or an amount
// that lies outside its field's range becomes the nearest end of that range, and a NaN becomes 0. Credentials and
// bit sets are left as they are. Every text no longer than its meaning (`core/TextMeanings.h`): a longer one is cut
// before the character that would cross it, or, for a document of JSON, left empty. A number within its range and a
// text within its length, as every sane server sends, are not touched.
void apply(msg::Message& message);

} // namespace ReplyBounds
