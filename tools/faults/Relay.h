// Carries one HTTP exchange from the game to the server and back, spoiling it as the dice say.
#pragma once

#include "Faults.h"
#include "Numbers.h"
#include "Texts.h"

#include <optional>
#include <string>
#include <string_view>

namespace faults {

// One HTTP message as it travels: its head up to the blank line, and its body.
struct HttpMessage {
    std::string head;
    std::string body;

    // The first line, without its line break.
    std::string firstLine() const;
    // The head with Content-Length set to that many bytes, added if it was missing.
    std::string headWithLength(size_t bytes) const;
    std::string bytes() const { return head + body; }
};

struct Upstream {
    std::string host = "127.0.0.1";
    int port = 0;
};

// Reads a request from the game, answers it and closes the connection. Prints what it did to standard output. With
// `numbers`, the answer of a request to the game server has its numbers spoiled before the faults of the lot; a lot
// of garbage replaces its body with what `seed` draws. With `texts`, its texts are made long, after the numbers.
void relay(int gameSocket, const Upstream& upstream, const Lot& lot, int64_t number,
           const ExtremeNumbers* numbers = nullptr, uint64_t seed = 0, const LongTexts* texts = nullptr);

// A message whose head is complete, with as much body as Content-Length says, or all that came when it says nothing.
// Empty when the head never completed.
std::optional<HttpMessage> parseHttp(std::string_view received, bool untilClosed);

} // namespace faults
