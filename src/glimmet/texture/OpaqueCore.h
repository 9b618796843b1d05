// The opaque heart of a picture with a clear or soft rim, such as a bar or a sign: an image drawn from it whole sets
// every pixel there whatever lies beneath, so nothing beneath needs drawing there, and no change beneath shows.
#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <span>

namespace OpaqueCore {

// Regions smaller than this many texels are not read back to look for one: it would save less than the reading.
inline constexpr int LEAST_TEXELS = 4096;

// The largest rectangle of texels whose alpha is wholly opaque, in texels of the picture, given row by row as
// 0xAARRGGBB; empty when no texel is.
Rect largest(std::span<const uint32_t> pixels, int width, int height);

} // namespace OpaqueCore
