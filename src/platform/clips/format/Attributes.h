// The vocabulary of the clip format, and the reading of its values. A bad value fails with its file and line.
#pragma once

#include "platform/clips/Pose.h"
#include "platform/clips/format/Node.h"

#include <cstdint>
#include <optional>

namespace clips {

enum class AttributeRole {
    // Ordinary SVG.
    Drawing,
    // Moves or fades an element.
    Placement,
    // Changes it from frame to frame.
    Timing,
    // Needs a display object of its own.
    Part,
};

AttributeRole roleOf(const Node::Attribute& attribute);
// Whether the element is drawn only where something refers to it.
bool isDefinition(const Node& node);

// Split at white space and commas.
std::vector<std::string_view> wordsOf(std::string_view text);
double numberFrom(const Node& node, std::string_view word);
double numberOf(const Node& node, std::string_view attribute, double fallback);
// One number stands for both.
Point pairOf(const Node& node, std::string_view attribute, Point fallback);

// A palette tone such as "green.lip" as its colour; any other paint as it is.
std::string resolvedPaint(const Node& node, std::string_view paint);
// 0xRRGGBB from "#rgb", "#rrggbb", "white" or a palette tone.
uint32_t colorFrom(const Node& node, std::string_view word);
// The id in "url(#id)".
std::optional<std::string_view> urlTarget(std::string_view value);

Pose placementOf(const Node& node);

// The element's `box`, around its origin. A box that gives its corner has that moved into the element's `at`.
Rect takeBox(Node& node);

} // namespace clips
