// A server whose replies carry numbers at the ends of their types: whole numbers at their limits, NaN, the
// infinities and 1e308, in place of a share of what the server sent, and the same inside the JSON texts that a reply
// carries (whole numbers at their limits, -1 and 1e308 there, as JSON spells no NaN).
#pragma once

#include "messages/Message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace faults {

// The answer body with its reply and each pushed message changed, or as it came when it is no answer of the game
// server.
std::string changeAnswer(std::string_view body, const std::function<void(msg::Message&)>& change);

class ExtremeNumbers {
public:
    // `share` of the numbers of each reply and of each pushed message are spoiled, drawn from the seed and the
    // exchange's number, so that a run is replayed by its seed.
    ExtremeNumbers(uint64_t seed, double share);

    // The answer body with its numbers spoiled, or as it came when it is no answer of the game server. The session
    // that a sign-in gives is left as it is: a spoiled one would only end the session.
    std::string spoil(std::string_view body, int64_t exchange) const;

private:
    uint64_t _seed;
    double _share;
};

} // namespace faults
