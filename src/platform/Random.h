// Random numbers that a seed replays. Unseeded, every run differs. Main thread only.
#pragma once

#include <cstdint>

namespace platform::Random {

// Restarts every generator.
void seed(uint64_t value);

// In [0, 1), for everything but the deal.
double next();
// In [0, 1), from the generator that only shuffling and dealing use, so that no effect changes a deal.
double nextForCards();
// In [0, 1), from the generator of the map's creatures and scenery alone, which come and go with the time spent on the
// map, so that nothing else depends on how long the player looked at it.
double nextForScenery();

} // namespace platform::Random
