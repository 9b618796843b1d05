// Applies filters to pixels.
#pragma once

#include "base/Geometry.h"
#include "platform/clips/Filter.h"

#include <span>

namespace clips {

// How far from a pixel the filters can have an effect, in whole pixels along each axis.
Point filterReach(const Filters& filters);

// The pixels are premultiplied, and need a margin of the filter's reach.
void applyFilter(const Filter& filter, std::span<uint32_t> pixels, int width);

} // namespace clips
