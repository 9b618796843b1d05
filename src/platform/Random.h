// Random numbers that a seed replays. Unseeded, every run differs. Main thread only.
#pragma once

#include <cstdint>

namespace platform::Random {

// Restarts both generators.
void seed(uint64_t value);

// In [0, 1), for everything but the deal.
double next();
// In [0, 1), from the generator that only shuffling and dealing use, so that no effect changes a deal.
double nextForCards();

} // namespace platform::Random
