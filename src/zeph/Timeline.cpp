// One of the scheduler's clocks, with its frame listeners and its timed calls.
#include "zeph/Timeline.h"

#include "base/Log.h"

#include <algorithm>

Timeline::Timeline(const char* eventType)
    : _event(eventType, 0, 0) {}

int Timeline::pendingCount() const {
    // Counted from the lookup, as the queue may still hold cancelled records.
    return static_cast<int>(_lookup.size() + _listeners.size());
}

std::vector<const RefCounted*> Timeline::pendingOwners() const {
    std::vector<const RefCounted*> owners;
    owners.reserve(_lookup.size() + _listeners.size());
    for (const auto& [callback, record] : _lookup) owners.push_back(callback.owner());
    for (const auto& listener : _listeners) owners.push_back(listener.owner());
    return owners;
}

// The event and the frame listeners still see the old time; timed calls see the new one. Taking
// the dispatcher by value keeps it alive if a listener has it replaced.
void Timeline::update(Ref<EventDispatcher> dispatcher, double idealDelta, double actualDelta, double step) {
    _event.UpdateIdealDelta = idealDelta;
    _event.UpdateActualDelta = actualDelta;
    dispatcher->dispatchEvent(_event);
    callListeners();
    _now += step;
    processCallbacks(idealDelta);
}

void Timeline::schedule(const Callback<>& callback, double delay, int repeatCount) {
    auto record = std::make_shared<TimedCallback>(TimedCallback{_now + delay, callback.retained(), repeatCount, delay});
    // emplace does not overwrite, so a pending call of the same callback must be cancelled first,
    // as callAfter does.
    _lookup.emplace(record->callback, record);
    addCallbackData(std::move(record));
}

void Timeline::cancel(const Callback<>& callback) {
    // The extracted node still holds the callback while the record is emptied, and lets go of it
    // last.
    if (const auto entry = _lookup.extract(callback)) entry.mapped()->callback = {};
}

void Timeline::clearCalls() {
    const auto dropped = std::exchange(_lookup, {});
    // A call that is running has left the queue but not the lookup, so emptying its record here
    // also stops it from repeating.
    for (const auto& [callback, record] : dropped) record->callback = {};
    _queue.clear();
}

unsigned Timeline::listen(const FrameListener& listener) {
    if (!listener) return 0;
    const auto [entry, added] = _listening.try_emplace(listener.retained());
    if (added) _listeners.push_back(listener);
    // Numbers start at 1, which leaves 0 to mean no registration. Listening again keeps the place
    // in the order.
    return entry->second = ++_registrations;
}

void Timeline::stopListening(const FrameListener& listener, unsigned registration) {
    const auto found = _listening.find(listener);
    if (found == _listening.end() || (registration && found->second != registration)) return;
    const auto entry = _listening.extract(found);
    std::erase(_listeners, entry.key());
}

void Timeline::clearListeners() {
    const auto dropped = std::exchange(_listening, {});
    _listeners.clear();
}

void Timeline::callListeners() {
    // The copy lets listeners add and remove others during the pass; the lookup below skips those
    // removed meanwhile.
    _snapshot = _listeners;
    for (const FrameListener& listener : _snapshot) {
        if (!_listening.contains(listener)) continue;
        if (!Log::guarded("Error in frame listener:", [&] { listener(_event); })) stopListening(listener);
    }
    _snapshot.clear();
}

void Timeline::processCallbacks(double step) {
    while (!_queue.empty() && (!_queue.front()->callback || _queue.front()->nextCallAt <= _now)) {
        // Taken off the queue before it runs, since the callback may schedule, cancel or clear.
        const Record record = std::move(_queue.front());
        _queue.pop_front();
        if (!Log::guarded("Exception in callback: ", record->callback)) record->repeatCount = 1;
        // The callback cancelled itself, or scheduled itself anew under another record, so this
        // one must not be queued again.
        if (!record->callback) continue;

        if (record->repeatCount == 1) {
            cancel(record->callback);
            continue;
        }
        // A count of 3 goes to 2, then 1, and the third run ends it. Counts of 0 or less stay as
        // they are and repeat on.
        if (record->repeatCount > 0) --record->repeatCount;
        // Repeating without a delay would never let this pass end, so such a call runs once a frame.
        record->nextCallAt = record->delay > 0 ? record->nextCallAt + record->delay : _now + step / 2;
        addCallbackData(record);
    }
}

std::optional<double> Timeline::firstDue() const {
    // Cancelled records wait at the front until a pass drops them.
    const auto first = std::ranges::find_if(_queue, [](const Record& record) { return bool(record->callback); });
    if (first == _queue.end()) return std::nullopt;
    return (*first)->nextCallAt;
}

void Timeline::addCallbackData(Record record) {
    const auto dueTime = [](const Record& other) { return other->nextCallAt; };
    // The upper bound puts a record behind those due at the same time: a new 2 among 1, 2, 2, 3
    // goes just before the 3.
    const auto place = std::ranges::upper_bound(_queue, record->nextCallAt, {}, dueTime);
    _queue.insert(place, std::move(record));
}
