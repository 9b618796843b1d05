#include "glimmet/texture/OpaqueCore.h"

#include <vector>

namespace OpaqueCore {

// Row by row, each column's run of opaque texels ending in that row stands as a bar; the largest rectangle under the
// bars, found with a stack of rising bars, is the largest of that row.
Rect largest(std::span<const uint32_t> pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return {};
    }
    std::vector<int> bars(static_cast<size_t>(width) + 1, 0);
    std::vector<int> rising;
    rising.reserve(bars.size());
    int64_t bestArea = 0;
    Rect best;
    for (int row = 0; row < height; ++row) {
        const uint32_t* line = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        for (int column = 0; column < width; ++column) {
            bars[static_cast<size_t>(column)] = line[column] >> 24 == 0xFF ? bars[static_cast<size_t>(column)] + 1 : 0;
        }
        rising.clear();
        // The bar past the last column stays 0, which closes every rectangle still open.
        for (int column = 0; column <= width; ++column) {
            const int bar = bars[static_cast<size_t>(column)];
            while (!rising.empty() && bars[static_cast<size_t>(rising.back())] >= bar) {
                const int tall = bars[static_cast<size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const int64_t area = static_cast<int64_t>(tall) * (column - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {1.0 * left, 1.0 * (row + 1 - tall), 1.0 * (column - left), 1.0 * tall};
                }
            }
            rising.push_back(column);
        }
    }
    return best;
}

} // namespace OpaqueCore
