// Where a particle's picture has ink: a mostly clear picture, such as a few streaks of rain in a square, drawn in a
// quad for each part costs a fraction of the pixels of the whole square, and shows the same.
#pragma once

#include "base/Geometry.h"

#include <vector>

namespace clips {
class Bitmap;
}

namespace InkParts {

// Texels left clear around the ink of each part: beyond them a pixel samples nothing but clear texels, even filtered.
inline constexpr int MARGIN = 2;

// Rectangles, in shares of the bitmap's width and height, that hold every texel that is not wholly clear, with MARGIN
// clear texels around; no two overlap, and there are at most `most`. Parts are told apart by clear columns; each is
// then cut down to its rows of ink. Empty when the bitmap holds no ink at all.
std::vector<Rect> find(const clips::Bitmap& bitmap, int most);

} // namespace InkParts
