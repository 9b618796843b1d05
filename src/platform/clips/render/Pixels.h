// Loops over premultiplied 0xAARRGGBB pixels.
#pragma once

#include "base/Bytes.h"
#include "base/ColorTransform.h"
#include "base/Geometry.h"

namespace clips::Pixels {

uint32_t premultiplied(uint32_t straight);
// Rounding loses detail at low alpha, so a round trip may not restore the colour.
uint32_t straightened(uint32_t premultiplied);
void premultiply(std::span<uint32_t> straight);

std::vector<uint32_t> filled(size_t count, uint32_t value);
void fill(std::span<uint32_t> pixels, uint32_t value);
void transform(std::span<uint32_t> pixels, const ColorTransform& colors);
// `width` is the length of a row and must not be zero.
Rect opaqueBounds(std::span<const uint32_t> pixels, int width);

Bytes toRgba(std::span<const uint32_t> pixels);
// Reads four bytes for each pixel of the span, so `rgba` must hold that many.
void fromRgba(const uint8_t* rgba, std::span<uint32_t> pixels);

} // namespace clips::Pixels
