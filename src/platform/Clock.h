// The one source of time: the machine's, or a virtual one that moves only when told. Safe to read on any thread.
#pragma once

#include <cstdint>

namespace platform::Clock {

// Monotonic milliseconds since the program started.
double milliseconds();
// The calendar time, in milliseconds since 1970 UTC.
int64_t epochMilliseconds();

// Where virtual time begins unless told otherwise: Wednesday 4 June 2025, 12:00 UTC.
inline constexpr int64_t DEFAULT_VIRTUAL_EPOCH = 1'749'038'400'000;

// From now on the clock stands still between calls of advance. The monotonic time restarts at 0.
void useVirtual(int64_t epochMilliseconds = DEFAULT_VIRTUAL_EPOCH);
bool isVirtual();
// Back to the machine's clock.
void useReal();
// Moves the virtual clock forwards. Timers that fall due fire on the next turn of the loop.
void advance(double milliseconds);
// Sets the virtual calendar time alone, as someone who sets the machine's clock by hand does: the monotonic time, and
// the timers that count it, go on as they were.
void setCalendar(int64_t epochMilliseconds);

} // namespace platform::Clock
