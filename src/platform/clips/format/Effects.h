// Reads the attributes that change how a part is composed: filters, tint and blending.
#pragma once

#include "platform/clips/DisplayObject.h"
#include "platform/clips/format/Node.h"

namespace clips {

// In the order in which they are written.
Filters filtersOf(const Node& node);
ColorTransform tintOf(const Node& node);
BlendMode blendModeOf(const Node& node);

} // namespace clips
