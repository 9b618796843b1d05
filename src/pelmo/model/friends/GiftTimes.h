// The server's clock, as dates for friends and as the plain milliseconds that gifts hold.
#pragma once

#include "base/Value.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "zeph/TimeSync.h"

#include <algorithm>
#include <cmath>

namespace GiftTimes {

inline Date now() {
    return TolvanePelmo::ServerTime().getCurrentDate();
}

inline double stamp() {
    return static_cast<double>(now().milliseconds);
}

// The number may come from the server, and so be anything.
inline Date dateOf(double milliseconds) {
    constexpr double FURTHEST = 1e15;
    return {std::isnan(milliseconds) ? 0 : static_cast<int64_t>(std::clamp(milliseconds, -FURTHEST, FURTHEST))};
}

inline Date fromNow(double milliseconds) {
    return dateOf(stamp() + milliseconds);
}

// When the next gift or request is allowed after one at that time.
inline Date nextAfter(double milliseconds) {
    return dateOf(milliseconds + GameSettings::MinTimeBetweenGifts);
}

} // namespace GiftTimes
