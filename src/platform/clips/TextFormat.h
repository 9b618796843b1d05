// How the text of a field looks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace clips {

enum class TextAlign { Left, Center, Right };

struct GradientStop {
    // 0 at the top of a line, 1 at its bottom.
    double offset = 0;
    uint32_t color = 0;

    bool operator==(const GradientStop&) const = default;
};

// Colours are 0xRRGGBB. Copy a format whole, so that its outline and gradient travel with it.
struct TextFormat {
    std::string font = "_sans";
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    // Added between lines.
    double leading = 0;
    double letterSpacing = 0;
    bool kerning = true;
    std::vector<double> tabStops;

    // The chunky outline with its drop. It follows the size, and needs no filter.
    std::optional<uint32_t> outline;
    // When set, fills the letters in place of `color`.
    std::vector<GradientStop> gradient;

    bool operator==(const TextFormat&) const = default;
};

} // namespace clips
