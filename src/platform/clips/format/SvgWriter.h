// Turns plain elements into a drawing: standard SVG that holds everything they refer to.
#pragma once

#include "platform/clips/format/Node.h"

#include <memory>

namespace clips {

class Drawing;

// `wrappers` are groups without children, outermost first, whose attributes the elements inherit.
std::shared_ptr<const Drawing> makeDrawing(const std::vector<Node>& wrappers, const std::vector<const Node*>& elements);

} // namespace clips
