// The draw of faults.
#include "Faults.h"

#include <array>
#include <string>

namespace faults {

namespace {

// A fault is picked from these by index, so changing their order or number changes what a given
// seed draws.
constexpr std::array REQUEST_FAULTS{Fault::DropRequest, Fault::RepeatRequest, Fault::CutRequest, Fault::DelayRequest};
constexpr std::array REPLY_FAULTS{Fault::DropReply, Fault::RepeatReply, Fault::CutReply, Fault::ShortReply,
                                  Fault::DelayReply};

} // namespace

const char* nameOf(Fault fault) {
    switch (fault) {
    case Fault::None: return "none";
    case Fault::DropRequest: return "drop request";
    case Fault::RepeatRequest: return "repeat request";
    case Fault::CutRequest: return "cut request";
    case Fault::DelayRequest: return "delay request";
    case Fault::DropReply: return "drop reply";
    case Fault::RepeatReply: return "repeat reply";
    case Fault::CutReply: return "cut reply";
    case Fault::ShortReply: return "short reply";
    case Fault::DelayReply: return "delay reply";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

Dice::Dice(uint64_t seed, double rate, int mostDelayMilliseconds, double garbageShare)
    : _random(seed)
    , _rate(rate)
    , _mostDelayMilliseconds(mostDelayMilliseconds)
    , _garbageShare(garbageShare) {}

Lot Dice::draw() {
    // The generator is shared, so the lock is held for the whole lot and two threads cannot mix
    // their draws.
    const std::lock_guard lock(_mutex);
    std::uniform_real_distribution<double> chance(0, 1);
    const auto pick = [&](const auto& kinds) {
        // The chance is below 1, so a rate of 0 gives no fault and a rate of 1 always one. At 0.1,
        // each of the four request faults comes in 2.5% of lots.
        if (chance(_random) >= _rate) return Fault::None;
        return kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(_random)];
    };
    Lot lot;
    lot.request = pick(REQUEST_FAULTS);
    lot.reply = pick(REPLY_FAULTS);
    // Drawn for every lot, whether or not a delay was picked, and needs a maximum that is not
    // negative.
    lot.delayMilliseconds = std::uniform_int_distribution<int>(0, _mostDelayMilliseconds)(_random);
    // Drawn only when asked for, so that a seed draws the same other faults as it did before garbage was known.
    if (_garbageShare > 0) lot.garbage = chance(_random) < _garbageShare;
    return lot;
}

std::string garbageBody(uint64_t seed, int64_t exchange) {
    // Seeded from the arguments alone, so an exchange gets the same body whatever the order or
    // thread of the calls.
    std::mt19937_64 random(seed ^ (static_cast<uint64_t>(exchange) * 0x9e3779b97f4a7c15u));
    switch (random() % 4) {
    case 0:
        return "<html><head><title>Sign in to the network</title></head><body><form action=\"/login\">"
               "<input name=\"room\"><input type=\"submit\"></form></body></html>\n";
    case 1: return {};
    default: {
        // Between 1 and 96 bytes, in half of the cases. Zero bytes may be among them, so the
        // length must come from the string.
        std::string bytes(1 + random() % 96, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        return bytes;
    }
    }
}

} // namespace faults
