// The days of the daily features. The game's own server keeps the device's time, which its player may move either way:
// a record dated after now was made by a clock that has since gone back, or been put right. It stands for its own time
// and closes nothing now. So what comes once a day is kept by the day on which it came, and each day gives it once,
// however often the clock has moved between.
#pragma once

#include <cstdint>
#include <string>

namespace server {

class Player;

namespace Days {

// Whether `what` has come on `day`.
bool hasCome(const Player& player, const std::string& what, int64_t day);
// Whether `what` comes on `day`, for the first time; then it has come.
bool comeOnce(Player& player, const std::string& what, int64_t day);
// How the records of the days on which `what` came begin, for a reset to remove them.
std::string prefixOf(const std::string& what);

// Whether a moment recorded at `then` lies within `span` before `now`. One after now does not.
constexpr bool isWithin(int64_t then, int64_t now, int64_t span) {
    return then <= now && now - then < span;
}

} // namespace Days
} // namespace server
