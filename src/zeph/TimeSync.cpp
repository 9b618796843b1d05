// The time on the server's clock, and triggers set by it.
#include "zeph/TimeSync.h"

#include "base/Log.h"
#include "platform/Clock.h"
#include "platform/Timer.h"

#include <cmath>

// One trigger, held in the clock's list until it has fired or is removed. It refers to the clock
// weakly, because its callback may let go of the clock.
class TimeSync::TriggerTimer : public RefCounted {
public:
    TriggerTimer(TimeSync* clock, double time, double delay, const Callback<>& action)
        : triggerTime(time)
        , callback(action.retained())
        , _clock(clock)
        , _timer(platform::Timer::after(delay, {this, &TriggerTimer::fire})) {}

    void dispose() {
        // Without the stop, a trigger taken off the list could still fire.
        if (_timer) _timer->stop();
    }

    const double triggerTime;
    const Callback<> callback;

private:
    void fire() {
        // The guard lets the removal below go ahead even when the callback throws.
        Log::guarded("Time trigger", callback);
        // Matching by address removes this trigger alone, even if another has the same time and
        // callback.
        if (_clock) _clock->removeTimers([this](const TriggerTimer& other) { return &other == this; });
    }

    WeakRef<TimeSync> _clock;
    WeakRef<platform::Timer> _timer;
};

TimeSync::TimeSync(double milliseconds) {
    syncTime(std::isnan(milliseconds) ? static_cast<double>(platform::Clock::epochMilliseconds()) : milliseconds);
}

TimeSync::~TimeSync() {
    clearTimerCallbacks();
}

void TimeSync::syncTime(double milliseconds) {
    // The old base stays, so reads go on counting from it. A resync that fails can report NaN, and
    // the next read then asks again.
    if (std::isnan(milliseconds)) {
        _timeState = TIME_STALE;
        return;
    }
    // The three values belong to one moment: currentTime adds the monotonic count to the first,
    // and calendarJumped compares how far the other two clocks have moved since.
    _lastSyncTime = milliseconds;
    _lastTimerTime = platform::Clock::milliseconds();
    _lastCalendarTime = static_cast<double>(platform::Clock::epochMilliseconds());
    _timeState = TIME_OK;
}

bool TimeSync::calendarJumped() const {
    // Far more than a clock drifts between syncs, and less than a day's turn should wait.
    constexpr double JUMP_MS = 5000;
    const double calendar = static_cast<double>(platform::Clock::epochMilliseconds()) - _lastCalendarTime;
    const double counted = platform::Clock::milliseconds() - _lastTimerTime;
    // If the calendar moved 3660000 ms while the monotonic clock counted 60000, they are 3600000
    // apart and the clock has jumped. The absolute value catches a calendar set back as well.
    return std::abs(calendar - counted) > JUMP_MS;
}

void TimeSync::invalidateTime() {
    _timeState = TIME_STALE;
    if (!ResyncTimeFunction) Log::debug("WARNING - Stale Time with no valid ResyncTimeFunction. Cannot resync");
}

double TimeSync::currentTime() {
    // Checked only when a resync can be asked for; otherwise the clock simply keeps counting from
    // its base.
    if (_timeState == TIME_OK && ResyncTimeFunction && calendarJumped()) _timeState = TIME_STALE;
    if (_timeState == TIME_STALE && ResyncTimeFunction) {
        // Set first, because starting the resync may read the time again, or even finish.
        _timeState = TIME_RESYNCING;
        // A refusal makes the clock stale again, so the next read asks anew. While a resync is
        // under way, reads do not ask for another.
        if (!ResyncTimeFunction(*this)) _timeState = TIME_STALE;
    }
    // Read after the resync was asked for, so that one which finished at once already counts here.
    return _lastSyncTime + std::floor(platform::Clock::milliseconds() - _lastTimerTime);
}

double TimeSync::currentTimeSeconds() {
    return currentTime() / 1000;
}

double TimeSync::currentRoundSeconds() {
    return std::floor(currentTimeSeconds());
}

Date TimeSync::getCurrentDate() {
    return {toInt64(currentTime())};
}

double TimeSync::getTimeUntil(double timestamp, bool allowNegative) {
    const double left = timestamp - currentTime();
    // For a NaN timestamp the comparison inside max fails, and the clamped answer is 0.
    return allowNegative ? left : std::max(0.0, left);
}

double TimeSync::getTimeUntilDate(Date date, bool allowNegative) {
    return getTimeUntil(static_cast<double>(date.milliseconds), allowNegative);
}

bool TimeSync::addSyncTimer(double triggerTime, const Callback<>& callback) {
    const double delay = triggerTime - currentTime();
    // Written so that a NaN time is refused along with the past and the present moment.
    if (!(delay > 0)) return false;
    _timers.push_back(make<TriggerTimer>(this, triggerTime, delay, callback));
    return true;
}

bool TimeSync::addSyncTimerAt(Date date, const Callback<>& callback) {
    return addSyncTimer(static_cast<double>(date.milliseconds), callback);
}

bool TimeSync::addSyncTimerIn(int hours, int minutes, int seconds, const Callback<>& callback) {
    // The 60.0 moves the sum to floating point, so large hours do not overflow an int. 1 hour, 2
    // minutes and 3 seconds give 3723 * 1000 = 3723000 ms.
    return addSyncTimer(currentTime() + ((hours * 60.0 + minutes) * 60 + seconds) * 1000, callback);
}

int TimeSync::removeTimersByCallback(const Callback<>& callback) {
    return removeTimers([&](const TriggerTimer& timer) { return timer.callback == callback; });
}

int TimeSync::removeTimersAt(double time, double range) {
    // Both ends are included: time 50000 with range 1000 takes the triggers from 49000 to 51000.
    return removeTimers([&](const TriggerTimer& timer) { return std::abs(timer.triggerTime - time) <= range; });
}

int TimeSync::clearTimerCallbacks() {
    return removeTimers([](const TriggerTimer&) { return true; });
}

// Sorts the triggers into kept and removed, in their old order, and stops the removed ones only
// once the list is whole again. The predicate runs while the list is being rebuilt, so it must not
// touch it.
int TimeSync::removeTimers(const std::function<bool(const TriggerTimer&)>& matches) {
    std::vector<Ref<TriggerTimer>> removed;
    for (const Ref<TriggerTimer>& timer : std::exchange(_timers, {}))
        (matches(*timer) ? removed : _timers).push_back(timer);
    for (const Ref<TriggerTimer>& timer : removed) timer->dispose();
    return static_cast<int>(removed.size());
}
