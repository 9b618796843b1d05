// Random values for how things look and sound: shakes, wobbles, spins, offsets, delays, a line of praise.
#pragma once

#include "zeph/Util.h"

#include <cstdint>

// They come from the general stream, which particles share, so a new sparkle changes them. Nothing that decides how a
// game goes may take them: the card table draws that from its board's own generators, and tools/lint/draws checks so.
namespace Jitter {

// In [0, max).
inline double number(double max) {
    return Util::randNumber(max);
}

// In [min, max).
inline double range(double min, double max) {
    return Util::randRange(min, max);
}

// A whole number in [0, max).
inline uint32_t below(uint32_t max) {
    return Util::randUint(max);
}

} // namespace Jitter
