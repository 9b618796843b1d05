// One of the scheduler's clocks, with its frame listeners and its timed calls.
#pragma once

#include "zeph/TimeMan.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Dropping a callback may destroy its owner, whose destructor may call back in. So every removal first brings the
// tables in order, and lets go of the callback last.
class Timeline {
public:
    explicit Timeline(const char* eventType);

    double now() const { return _now; }
    int pendingCount() const;
    // The clock's time at which the first timed call is due; none while none waits.
    std::optional<double> firstDue() const;
    // The owners of the timed calls and the listeners, null for those that have none.
    std::vector<const RefCounted*> pendingOwners() const;

    // Sends the clock's event, calls the listeners, moves on by `step` seconds and runs the calls that fall due.
    void update(Ref<EventDispatcher> dispatcher, double idealDelta, double actualDelta, double step);

    void schedule(const Callback<>& callback, double delay, int repeatCount);
    void cancel(const Callback<>& callback);
    bool isScheduled(const Callback<>& callback) const { return _lookup.contains(callback); }
    void clearCalls();

    // The number of this registration, which a handle gives back to end it; listening again renews the number.
    unsigned listen(const FrameListener& listener);
    // With a registration number, ends the listening only while that registration is the latest.
    void stopListening(const FrameListener& listener, unsigned registration = 0);
    void clearListeners();

private:
    struct TimedCallback {
        double nextCallAt;
        // Empty once cancelled; the record is dropped when it reaches the front of the queue.
        Callback<> callback;
        int repeatCount;
        double delay;
    };
    using Record = std::shared_ptr<TimedCallback>;

    void callListeners();
    void processCallbacks(double step);
    void addCallbackData(Record record);

    double _now = 0;
    UpdateEvent _event;

    // Ascending by due time.
    std::deque<Record> _queue;
    std::unordered_map<Callback<>, Record> _lookup;

    // In the order of adding, so that a run can be replayed.
    std::vector<FrameListener> _listeners;
    // Each held with its owner, under its registration number.
    std::unordered_map<FrameListener, unsigned> _listening;
    unsigned _registrations = 0;
    std::vector<FrameListener> _snapshot;
};
