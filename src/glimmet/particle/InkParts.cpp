/*
 * Splits a bitmap into a few rectangles around its ink. One pass over the columns gathers runs of
 * ink from left to right, then the nearest neighbours are joined until few enough remain. Each run
 * is last measured for its rows, grown by the margin within the bitmap, and divided by the
 * bitmap's sides.
 */
#include "glimmet/particle/InkParts.h"

#include "platform/clips/Bitmap.h"

#include <algorithm>

namespace InkParts {

namespace {

// Columns of ink, first and past the last.
struct Run {
    int first;
    int end;
};

} // namespace

std::vector<Rect> find(const clips::Bitmap& bitmap, int most) {
    const int width = bitmap.width();
    const int height = bitmap.height();
    const auto pixels = bitmap.pixels();
    const auto inked = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x] != 0; };

    std::vector<Run> runs;
    for (int x = 0; x < width; ++x) {
        bool any = false;
        for (int y = 0; y < height && !any; ++y) any = inked(x, y);
        if (!any) continue;
        // Runs closer than their two margins would overlap once grown, and are one part.
        if (!runs.empty() && x - runs.back().end < 2 * MARGIN + 1) {
            // After a run that ends at 10, ink at 14 extends it, while ink at 15 opens another:
            // grown, they end at 12 and begin at 13.
            runs.back().end = x + 1;
        } else {
            runs.push_back({x, x + 1});
        }
    }
    // A `most` below 1 counts as 1, so at least two runs exist inside the loop and `closest + 1`
    // is valid.
    while (runs.size() > static_cast<size_t>(std::max(1, most))) {
        size_t closest = 0;
        for (size_t index = 1; index + 1 < runs.size(); ++index) {
            if (runs[index + 1].first - runs[index].end < runs[closest + 1].first - runs[closest].end) closest = index;
        }
        runs[closest].end = runs[closest + 1].end;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }

    std::vector<Rect> parts;
    for (const Run& run : runs) {
        int top = height;
        int bottom = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = run.first; x < run.end; ++x) {
                if (!inked(x, y)) continue;
                top = std::min(top, y);
                // Rows go downwards, so the last inked one decides.
                bottom = y + 1;
                break;
            }
        }
        const int left = std::max(0, run.first - MARGIN);
        const int right = std::min(width, run.end + MARGIN);
        top = std::max(0, top - MARGIN);
        bottom = std::min(height, bottom + MARGIN);
        parts.push_back(
            Rect::fromEdges(1.0 * left / width, 1.0 * top / height, 1.0 * right / width, 1.0 * bottom / height));
    }
    return parts;
}

} // namespace InkParts
