/*
 * Keeps all three effects in one flat record. A drop shadow fills the shared fields, and the other
 * two start from a drop shadow, then switch the kind and, for a bevel, add the highlight.
 */
#include "platform/clips/Filter.h"

namespace clips {

Filter Filter::glow(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality, bool inner,
                    bool knockout) {
    // Distance and angle are set to 0, so glows made with the same arguments compare equal.
    Filter filter = dropShadow(0, 0, color, alpha, blurX, blurY, strength, quality, inner, knockout);
    filter.kind = Kind::Glow;
    return filter;
}

Filter Filter::dropShadow(double distance, double angle, uint32_t color, double alpha, double blurX, double blurY,
                          double strength, int quality, bool inner, bool knockout) {
    return {.kind = Kind::DropShadow,
            .color = color,
            .alpha = alpha,
            .blurX = blurX,
            .blurY = blurY,
            .distance = distance,
            .angle = angle,
            .strength = strength,
            .quality = quality,
            .inner = inner,
            .knockout = knockout};
}

Filter Filter::bevel(double distance, double angle, uint32_t highlightColor, double highlightAlpha,
                     uint32_t shadowColor, double shadowAlpha, double blurX, double blurY, double strength,
                     int quality) {
    // A bevel is marked inner and keeps the default knockout, false.
    Filter filter = dropShadow(distance, angle, shadowColor, shadowAlpha, blurX, blurY, strength, quality, true);
    filter.kind = Kind::Bevel;
    filter.highlightColor = highlightColor;
    filter.highlightAlpha = highlightAlpha;
    return filter;
}

// Only lengths change: by a factor of 2, a blur of 4 becomes 8, while angle, strength and quality
// stay.
Filter Filter::scaled(double factor) const {
    Filter copy = *this;
    copy.blurX *= factor;
    copy.blurY *= factor;
    copy.distance *= factor;
    return copy;
}

} // namespace clips
