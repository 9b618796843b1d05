/*
 * Turns the opacity of a layer into shadows, glows and bevels, written back into the same pixels.
 * The blurred opacity goes into a separate plane first, so pixels already rewritten do not affect
 * later ones. filterReach tells the canvas how far the effects spread; it must stay in step with
 * the blur and offset that applyFilter uses, or they are cut off at the layer's edge.
 */
#include "platform/clips/render/FilterPasses.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace clips {
namespace {

constexpr double MAX_BLUR = 255;
constexpr int MAX_QUALITY = 3;

// One opacity, 0 to 1, for each pixel.
struct Plane {
    int width;
    int height;
    std::vector<float> values;

    float at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? values[y * width + x] : 0; }

    // The value that lands on a pixel when the plane is moved.
    float moved(int x, int y, Point offset) const {
        if (offset == Point()) return at(x, y);
        // Looks back along the offset and blends the four neighbours: column 4 moved by 1.5 comes
        // from 2.5, half from column 2 and half from column 3.
        const double sourceX = x - offset.x, sourceY = y - offset.y;
        const int left = static_cast<int>(std::floor(sourceX)), top = static_cast<int>(std::floor(sourceY));
        const auto row = [&](int line) {
            return at(left, line) + (at(left + 1, line) - at(left, line)) * (sourceX - left);
        };
        return static_cast<float>(row(top) + (row(top + 1) - row(top)) * (sourceY - top));
    }
};

int passesOf(const Filter& filter) {
    return std::clamp(filter.quality, 1, MAX_QUALITY);
}

double usable(double blur) {
    // The comparison is false for NaN as well, which then counts as no blur.
    return blur > 0 ? std::min(blur, MAX_BLUR) : 0;
}

Point offsetOf(const Filter& filter) {
    const Point offset = Point::polar(std::clamp(filter.distance, -MAX_BLUR, MAX_BLUR), toRadians(filter.angle));
    return std::isfinite(offset.x) ? offset : Point();
}

// Averages each row over a box of that width, and turns rows into columns so that a second call does those.
Plane blurredAndTransposed(const Plane& plane, double boxWidth) {
    const double radius = std::max(0.0, (boxWidth - 1) / 2);
    const int whole = static_cast<int>(radius);
    // A width of 4 gives radius 1.5: three whole pixels and two at half weight, divided by 4. A
    // width of up to 1 changes nothing.
    const double edgeWeight = radius - whole;
    Plane result{plane.height, plane.width, std::vector<float>(plane.values.size())};
    for (int y = 0; y < plane.height; ++y) {
        double sum = 0;
        for (int x = 0; x < whole; ++x) sum += plane.at(x, y);
        for (int x = 0; x < plane.width; ++x) {
            // Sliding the sum by one pixel makes the cost independent of the box width. Pixels
            // outside the plane count as 0.
            sum += plane.at(x + whole, y) - plane.at(x - whole - 1, y);
            const double edges = plane.at(x - whole - 1, y) + plane.at(x + whole + 1, y);
            result.values[x * plane.height + y] = static_cast<float>((sum + edges * edgeWeight) / (2 * radius + 1));
        }
    }
    return result;
}

Plane blurredOpacity(const Filter& filter, std::span<const uint32_t> pixels, int width) {
    Plane plane{width, static_cast<int>(pixels.size() / width), std::vector<float>(pixels.size())};
    std::ranges::transform(pixels, plane.values.begin(), [](uint32_t pixel) { return (pixel >> 24) / 255.0f; });
    for (int pass = 0; pass < passesOf(filter); ++pass) {
        // The second call turns the plane back, so rows are rows again for the next pass.
        plane = blurredAndTransposed(blurredAndTransposed(plane, usable(filter.blurX)), usable(filter.blurY));
    }
    return plane;
}

// `kept` of the pixel, plus `added` of an opaque colour.
uint32_t mixed(uint32_t pixel, double kept, uint32_t color, double added) {
    uint32_t result = 0;
    for (const int shift : {0, 8, 16, 24}) {
        // Pixels are premultiplied: half of opaque red on an empty pixel gives 127.5, rounded to
        // 128, in both red and alpha.
        const double value = (pixel >> shift & 0xFF) * kept + ((color | 0xFF000000) >> shift & 0xFF) * added;
        result |= static_cast<uint32_t>(std::min(value + 0.5, 255.0)) << shift;
    }
    return result;
}

double unit(double value) {
    return value > 0 ? std::min(value, 1.0) : 0;
}

} // namespace

Point filterReach(const Filters& filters) {
    Point reach;
    for (const Filter& filter : filters) {
        const Point offset = offsetOf(filter);
        // With blur 4 each pass spreads 2 pixels, the half-weighted edge included, so quality 2
        // reaches 4. Filters add up because each works on the result of the one before.
        reach += {std::ceil(usable(filter.blurX) / 2) * passesOf(filter) + std::ceil(std::abs(offset.x)),
                  std::ceil(usable(filter.blurY) / 2) * passesOf(filter) + std::ceil(std::abs(offset.y))};
    }
    return reach;
}

void applyFilter(const Filter& filter, std::span<uint32_t> pixels, int width) {
    const Plane plane = blurredOpacity(filter, pixels, width);
    const Point offset = offsetOf(filter);
    const double kept = filter.knockout ? 0 : 1;
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t& pixel = pixels[y * width + x];
            const double own = (pixel >> 24) / 255.0;
            const double cast = plane.moved(x, y, offset);
            if (filter.kind == Filter::Kind::Bevel) {
                // With an offset to the right, the left edge of a shape reads 1 from inside and 0
                // from outside and gets the highlight; the right edge gets the other colour.
                const double light = (plane.moved(x, y, -offset) - cast) * filter.strength;
                const double cover = unit(std::abs(light)) * unit(light > 0 ? filter.highlightAlpha : filter.alpha);
                // Taking away the covered share and adding as much of the colour leaves the
                // pixel's opacity as it was, unless knockout drops the pixel.
                pixel = mixed(pixel, kept * (1 - cover), light > 0 ? filter.highlightColor : filter.color, cover * own);
            } else if (filter.inner) {
                const double cover = unit((1 - cast) * filter.strength) * unit(filter.alpha);
                pixel = mixed(pixel, kept * (1 - cover), filter.color, cover * own);
            } else {
                // The effect shows only through what the pixel leaves open, as if behind it: an
                // opacity of 0.25 lets 0.75 through.
                pixel = mixed(pixel, kept, filter.color, unit(cast * filter.strength) * unit(filter.alpha) * (1 - own));
            }
        }
    }
}

} // namespace clips
