/*
 * Converts, fills, recolours and measures buffers of 32-bit pixels. The single-pixel conversions
 * between premultiplied and straight colour hold the arithmetic, and the buffer loops build on
 * them: a colour transform straightens a pixel, changes its channels and premultiplies it again.
 * Nothing is kept between calls.
 */
#include "platform/clips/render/Pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace clips::Pixels {
namespace {

// toRgba and fromRgba copy whole words as bytes, so red comes first in memory only where the
// lowest byte of a word does.
static_assert(std::endian::native == std::endian::little);

uint32_t pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

uint32_t channel(uint32_t pixel, int shift) {
    return pixel >> shift & 0xFF;
}

// Alpha and green stay in place. The swap is its own inverse, so it serves both directions.
uint32_t withRedAndBlueSwapped(uint32_t pixel) {
    return (pixel & 0xFF00FF00) | channel(pixel, 0) << 16 | channel(pixel, 16);
}

} // namespace

uint32_t premultiplied(uint32_t straight) {
    const uint32_t alpha = straight >> 24;
    if (alpha == 255) return straight;
    // Adding 127 rounds to nearest: 201 at alpha 128 gives 101, where plain division would give
    // 100.
    const auto scaled = [&](int shift) { return (channel(straight, shift) * alpha + 127) / 255; };
    return pack(alpha, scaled(16), scaled(8), scaled(0));
}

uint32_t straightened(uint32_t premultiplied) {
    const uint32_t alpha = premultiplied >> 24;
    // Alpha 0 would divide by zero, and at 255 both forms are equal.
    if (alpha == 0 || alpha == 255) return premultiplied;
    const auto scaled = [&](int shift) {
        // A channel above its alpha would pass 255 and spill into the next channel when packed.
        return std::min(255u, (channel(premultiplied, shift) * 255 + alpha / 2) / alpha);
    };
    return pack(alpha, scaled(16), scaled(8), scaled(0));
}

void premultiply(std::span<uint32_t> straight) {
    for (uint32_t& pixel : straight) pixel = premultiplied(pixel);
}

std::vector<uint32_t> filled(size_t count, uint32_t value) {
    return std::vector<uint32_t>(count, value);
}

void fill(std::span<uint32_t> pixels, uint32_t value) {
    std::ranges::fill(pixels, value);
}

void transform(std::span<uint32_t> pixels, const ColorTransform& colors) {
    for (uint32_t& pixel : pixels) {
        // Empty pixels stay empty, even if the alpha offset is positive.
        if (pixel == 0) continue;
        const uint32_t straight = straightened(pixel);
        const auto changed = [&](int shift, double multiplier, double offset) {
            // The 0.5 makes the cast round. Values not above 0 are caught before it, as a negative
            // double has no defined unsigned value.
            const double value = channel(straight, shift) * multiplier + offset + 0.5;
            return value > 0 ? static_cast<uint32_t>(std::min(value, 255.0)) : 0;
        };
        pixel = premultiplied(pack(changed(24, colors.alphaMultiplier, colors.alphaOffset),
                                   changed(16, colors.redMultiplier, colors.redOffset),
                                   changed(8, colors.greenMultiplier, colors.greenOffset),
                                   changed(0, colors.blueMultiplier, colors.blueOffset)));
    }
}

Rect opaqueBounds(std::span<const uint32_t> pixels, int width) {
    const int height = static_cast<int>(pixels.size() / width);
    // The edges start inside out, so the first hit sets them all, and without a hit the result is
    // an empty Rect. Right and bottom are exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
    int left = width, top = height, right = 0, bottom = 0;
    const uint32_t* pixel = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (*pixel++ >> 24 == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    return right > left ? Rect::fromEdges(left, top, right, bottom) : Rect();
}

Bytes toRgba(std::span<const uint32_t> pixels) {
    Bytes rgba(pixels.size_bytes());
    uint8_t* next = rgba.data();
    for (const uint32_t pixel : pixels) {
        const uint32_t swapped = withRedAndBlueSwapped(pixel);
        std::memcpy(next, &swapped, sizeof swapped);
        next += sizeof swapped;
    }
    return rgba;
}

void fromRgba(const uint8_t* rgba, std::span<uint32_t> pixels) {
    std::memcpy(pixels.data(), rgba, pixels.size_bytes());
    for (uint32_t& pixel : pixels) pixel = withRedAndBlueSwapped(pixel);
}

} // namespace clips::Pixels
