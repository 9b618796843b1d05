// The server's clock, in the units that tournament events use.
#pragma once

#include "base/Value.h"
#include "messages/Meanings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "zeph/TimeSync.h"

#include <algorithm>
#include <limits>

namespace EventClock {

inline constexpr int MILLISECONDS_PER_SECOND = 1000;

inline Date now() {
    return {static_cast<int64_t>(TolvanePelmo::ServerTime().currentTime())};
}

// From seconds since 1970, no later than a year from now: an event's moment that its countdown can show.
inline Date fromSeconds(const Value& seconds) {
    const int64_t latest = now().milliseconds + static_cast<int64_t>(Meaning::TIME_LEFT.highest);
    return {std::min(int64_t{seconds.asUint()} * MILLISECONDS_PER_SECOND, latest)};
}

// Truncated towards zero, and no more than the year ahead that a countdown can mean, however the clock has moved since
// the moment was read.
inline int secondsUntil(Date moment) {
    using Limits = std::numeric_limits<int>;
    constexpr auto YEAR = static_cast<int64_t>(Meaning::TIME_LEFT.highest / Meaning::SECOND_MS);
    const int64_t seconds = (moment.milliseconds - now().milliseconds) / MILLISECONDS_PER_SECOND;
    return static_cast<int>(std::clamp<int64_t>(seconds, Limits::min(), YEAR));
}

} // namespace EventClock
