// Glow, drop shadow and bevel. Sizes are in output pixels: no matrix scales them.
#pragma once

#include <cstdint>
#include <vector>

namespace clips {

// Colours are 0xRRGGBB and angles degrees. A blur of n spreads the edge by about n / 2 to either side, and
// `strength` multiplies the blurred opacity, so a strong glow is an outline.
struct Filter {
    enum class Kind { Glow, DropShadow, Bevel };

    static Filter glow(uint32_t color, double alpha, double blurX, double blurY, double strength = 2, int quality = 1,
                       bool inner = false, bool knockout = false);
    static Filter dropShadow(double distance, double angle, uint32_t color, double alpha, double blurX, double blurY,
                             double strength = 1, int quality = 1, bool inner = false, bool knockout = false);
    static Filter bevel(double distance, double angle, uint32_t highlightColor, double highlightAlpha,
                        uint32_t shadowColor, double shadowAlpha, double blurX, double blurY, double strength = 1,
                        int quality = 1);

    // A copy with its blurs and distance multiplied.
    Filter scaled(double factor) const;

    bool operator==(const Filter&) const = default;

    Kind kind = Kind::Glow;
    // Of a bevel, its shadow.
    uint32_t color = 0;
    double alpha = 1;
    uint32_t highlightColor = 0xFFFFFF;
    double highlightAlpha = 1;
    double blurX = 4;
    double blurY = 4;
    double distance = 0;
    double angle = 45;
    double strength = 1;
    // How many times the blur is applied.
    int quality = 1;
    bool inner = false;
    // Leaves only the effect, without the object.
    bool knockout = false;
};

using Filters = std::vector<Filter>;

} // namespace clips
