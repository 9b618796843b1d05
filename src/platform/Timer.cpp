// The queues of timers and posted calls.
#include "platform/Timer.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "platform/Clock.h"

#include <cmath>
#include <map>
#include <vector>

namespace platform {

namespace {

// Sixty frames of 1000 / 60 ms must reach a timer of one second, however the sum rounds.
constexpr double ROUNDING_ALLOWANCE = 1e-3;

// The due time, then the ticket.
using Slot = std::pair<double, uint64_t>;

// The queue's hold on a started timer: the Ref keeps the timer alive, the retained callback keeps
// its owner alive.
struct Running {
    Ref<Timer> timer;
    Callback<> retainedCallback;
};

struct Queues {
    std::map<Slot, Running> timers;
    std::vector<Callback<>> posted;
    // Raised before use, so the first ticket is 1 and 0 stays free to mean stopped.
    uint64_t lastTicket = 0;
};

Queues& queues() {
    return immortal<Queues>();
}

} // namespace

Ref<Timer> Timer::after(double delay, const Callback<>& callback) {
    Ref<Timer> timer = make<Timer>(delay, callback);
    timer->start();
    return timer;
}

Ref<Timer> Timer::every(double interval, const Callback<>& callback) {
    Ref<Timer> timer = make<Timer>(interval, callback, Repeat::Forever);
    timer->start();
    return timer;
}

Timer::Timer(double delay, Callback<> callback, Repeat repeat)
    : _delay(delay)
    , _callback(std::move(callback))
    , _repeat(repeat) {}

void Timer::start() {
    schedule(Clock::milliseconds() + (_delay > 0 ? _delay : 0));
}

// The new entry is built before stop() drops the old one, whose Ref may be the last to this timer.
void Timer::schedule(double due) {
    Running running{this, _callback.retained()};
    stop();
    _due = due;
    _ticket = ++queues().lastTicket;
    queues().timers.emplace(Slot(_due, _ticket), std::move(running));
}

void Timer::stop() {
    // Taken out before it is destroyed, because the owner's destructor may stop other timers.
    const auto released = queues().timers.extract(Slot(_due, std::exchange(_ticket, 0)));
}

// The callback waits in the queue until the next runDueCalls.
void post(const Callback<>& callback) {
    queues().posted.push_back(callback.retained());
}

// The due slots are listed before any callback runs, so a timer started by one waits for a later
// turn, even with no delay.
void runDueCalls() {
    const double now = Clock::milliseconds();
    std::vector<Slot> due;
    for (const auto& [slot, running] : queues().timers) {
        if (slot.first > now + ROUNDING_ALLOWANCE) break;
        due.push_back(slot);
    }

    // The queue is emptied first, so what these calls post goes into a fresh one.
    for (const Callback<>& callback : std::exchange(queues().posted, {})) Log::guarded("posted call", callback);

    for (const Slot& slot : due) {
        const auto found = queues().timers.find(slot);
        // An earlier callback stopped or restarted this timer; a restart has a new ticket and so
        // another slot.
        if (found == queues().timers.end()) continue;
        // A copy, since stop() and schedule() below remove the entry while the timer and callback
        // are still needed.
        const Running running = found->second;
        Timer& timer = *running.timer;
        if (timer._repeat == Timer::Repeat::Once) {
            timer.stop();
        } else if (timer._due + timer._delay > now) {
            timer.schedule(timer._due + timer._delay);
        } else {
            timer.start();
        }
        Log::guarded("timer", running.retainedCallback);
    }
}

double nextDueTime() {
    if (!queues().posted.empty()) return Clock::milliseconds();
    if (queues().timers.empty()) return INFINITY;
    // Takes off what runDueCalls allows, so the loop wakes at the earliest time that its test
    // accepts.
    return queues().timers.begin()->first.first - ROUNDING_ALLOWANCE;
}

} // namespace platform
