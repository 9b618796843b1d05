// What may go wrong with one exchange between the game and its server, drawn from a seed.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace faults {

enum class Fault {
    None,
    // Said of the request: the server never hears it.
    DropRequest,
    // The server hears it twice, and the game gets the second answer.
    RepeatRequest,
    // The server hears half of the body, then the line goes dead. (A body cut short under a length that agrees with it
    // is no fault of a network: HTTP delivers what its length says, or fails.)
    CutRequest,
    DelayRequest,
    // Said of the reply: the server has done its work, and the game hears nothing.
    DropReply,
    // The reply's bytes arrive twice on the one connection.
    RepeatReply,
    // Half of the body arrives, then the line goes dead.
    CutReply,
    // Half of the body arrives, told that this is all of it.
    ShortReply,
    DelayReply,
};

const char* nameOf(Fault fault);

// One exchange's lot: at most one fault each way.
struct Lot {
    Fault request = Fault::None;
    Fault reply = Fault::None;
    int delayMilliseconds = 0;
    // The reply's body is replaced by bytes that are no answer at all, as a captive portal or a broken proxy sends,
    // under a status that says all is well.
    bool garbage = false;
};

// Draws in the order of arrival, from any thread.
class Dice {
public:
    // `rate` is the share of requests, and separately of replies, that go wrong.
    Dice(uint64_t seed, double rate, int mostDelayMilliseconds, double garbageShare = 0);

    Lot draw();

private:
    std::mutex _mutex;
    std::mt19937_64 _random;
    double _rate;
    int _mostDelayMilliseconds;
    double _garbageShare;
};

// The body of a reply turned to garbage: a portal's page, random bytes or nothing, drawn from the seed and the
// exchange's number.
std::string garbageBody(uint64_t seed, int64_t exchange);

} // namespace faults
