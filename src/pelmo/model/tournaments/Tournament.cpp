// One round of a tournament event, with a leaderboard of its own.
#include "pelmo/model/tournaments/Tournament.h"

#include "pelmo/model/tournaments/EventClock.h"

#include <fmt/format.h>

#include <algorithm>

// Reads one round from the server's record and tells where the present lies between its start and
// end. No answer is stored: each test reads EventClock anew, so two calls in a row may differ, and
// moving the end with end() changes every later answer about it.
Tournament::Tournament(const Value& record, const std::string& defaultName)
    : _id(record["id"].asInt())
    , _timeStart(EventClock::fromSeconds(record["start"]))
    , _timeEnd(EventClock::fromSeconds(record["end"]))
    , _name(record["name"].asString()) {
    if (_name.empty()) _name = defaultName;
}

int Tournament::getSecondsRemaining() const {
    return EventClock::secondsUntil(_timeEnd);
}

int Tournament::getSecondsUntil() const {
    return EventClock::secondsUntil(_timeStart);
}

bool Tournament::isActive() const {
    const Date now = EventClock::now();
    // For a round from 1000 to 2000, it is active at 1000 though hasStarted() is still false, and
    // at 2000 it is neither active nor over.
    return _timeStart <= now && now < _timeEnd;
}

bool Tournament::hasStarted() const {
    return EventClock::now() > _timeStart;
}

bool Tournament::isOver() const {
    return EventClock::now() > _timeEnd;
}

int64_t Tournament::millisecondsSinceEnded() const {
    return std::max<int64_t>(EventClock::now().milliseconds - _timeEnd.milliseconds, 0);
}

int64_t Tournament::millisecondsSinceStarted() const {
    return std::max<int64_t>(EventClock::now().milliseconds - _timeStart.milliseconds, 0);
}

void Tournament::end() {
    // isActive() turns false at once, as now is no longer before the end.
    _timeEnd = EventClock::now();
}

std::string Tournament::toString() const {
    return fmt::format("{} {} {}", _id, _timeStart.milliseconds, _timeEnd.milliseconds);
}
