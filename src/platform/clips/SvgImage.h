// Plain SVG pictures, which need none of the structure of a clip.
#pragma once

#include "platform/clips/Bitmap.h"

#include <string_view>

namespace clips {

// The document at its own width and height times `scale`. Empty when it is not SVG or does not state a size.
Ref<Bitmap> rasteriseSvg(std::string_view svg, double scale);

} // namespace clips
