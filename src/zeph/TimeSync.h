// The time on the server's clock, and triggers set by it.
#pragma once

#include "base/Callback.h"
#include "base/Numbers.h"
#include "base/Value.h"

#include <functional>
#include <vector>

// The last server time plus what the monotonic clock has counted since. Times are milliseconds since 1970 unless
// named otherwise. A read never waits: while stale it asks for a resync and answers from the old base. The clock turns
// stale by itself when the device's calendar moves apart from the monotonic clock, as it does when the device's time
// is set or the device wakes from sleep, since the server's clock is then likely to have moved as well.
class TimeSync : public RefCounted {
public:
    enum State { TIME_OK, TIME_STALE, TIME_RESYNCING };

    // Without a time it starts from the device's date.
    explicit TimeSync(double milliseconds = NOT_A_NUMBER);
    ~TimeSync() override;

    State timeState() const { return _timeState; }
    // NaN makes the clock stale.
    void syncTime(double milliseconds);
    void syncTimeWithSeconds(double seconds) { syncTime(seconds * 1000); }
    void syncTimeWithDate(Date date) { syncTime(static_cast<double>(date.milliseconds)); }
    void invalidateTime();

    double currentTime();
    double currentTimeSeconds();
    double currentRoundSeconds();
    Date getCurrentDate();
    double getTimeUntil(double timestamp, bool allowNegative = false);
    double getTimeUntilDate(Date date, bool allowNegative = false);

    // False for a time that is not in the future. A trigger counts on its own timer: neither a later sync nor a
    // pause of the scheduler moves it.
    bool addSyncTimer(double triggerTime, const Callback<>& callback);
    bool addSyncTimerAt(Date date, const Callback<>& callback);
    bool addSyncTimerIn(int hours, int minutes, int seconds, const Callback<>& callback);
    int runningTimerCount() const { return static_cast<int>(_timers.size()); }
    // Each answers how many it removed.
    int removeTimersByCallback(const Callback<>& callback);
    int removeTimersAt(double time, double range = 0);
    int clearTimerCallbacks();

    // Asked at a read of a stale clock; answers whether it started a resync.
    std::function<bool(TimeSync&)> ResyncTimeFunction;

private:
    class TriggerTimer;

    int removeTimers(const std::function<bool(const TriggerTimer&)>& matches);

    // Whether the calendar has moved apart from the monotonic clock since the last sync.
    bool calendarJumped() const;

    double _lastSyncTime = 0;
    double _lastTimerTime = 0;
    // The device's calendar at the last sync.
    double _lastCalendarTime = 0;
    State _timeState = TIME_OK;
    std::vector<Ref<TriggerTimer>> _timers;
};
