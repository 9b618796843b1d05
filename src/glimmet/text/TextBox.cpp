/*
 * Turns a box and its effects into a text field ready to draw. The filters' sideways reach is
 * measured first and reserved as margins, and the text is set last, so that fitting works with the
 * width that is really left. No room is reserved above or below: for an outline, outlineBleed
 * tells how many pixels that takes.
 */
#include "glimmet/text/TextBox.h"

#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "zeph/UtilDisplay.h"

#include <cmath>

FilterMargins FilterMargins::of(const clips::Filters& filters) {
    FilterMargins margins;
    for (const clips::Filter& filter : filters) {
        // Half the blur falls on each side, and several filters add up. A shadow with blurX 4,
        // distance 4 and angle 0 has spread 2 and shift 4: nothing on the left, 6 on the right.
        const double spread = filter.blurX / 2;
        if (filter.kind == clips::Filter::Kind::Glow && !filter.inner) {
            margins.left += spread;
            margins.right += spread;
        } else if (filter.kind == clips::Filter::Kind::DropShadow) {
            const double shift = filter.distance * std::cos(toRadians(filter.angle));
            margins.left += std::max(0.0, spread - shift);
            margins.right += std::max(0.0, spread + shift);
        }
    }
    return margins;
}

Ref<clips::TextField> TextBox::layOut(const std::string& text) const {
    const double density = GlimUtils::ScreenPixelDensity;
    const FilterMargins margins = FilterMargins::of(filters);
    clips::TextFormat padded = format;
    // Rounded up to whole device pixels, then turned back into virtual units: 3.2 at density 1.5
    // is 4.8 pixels, so 5, so about 3.33. The larger margin wins; they are not added.
    padded.leftMargin = std::max(format.leftMargin, std::ceil(margins.left * density) / density);
    padded.rightMargin = std::max(format.rightMargin, std::ceil(margins.right * density) / density);

    const auto field = make<clips::TextField>(width, height);
    field->setTextFormat(std::move(padded));
    field->setMultiline(multiline);
    field->setWordWrap(multiline);
    field->setVerticalAlign(verticalAlign);
    field->setEmbedFonts(true);
    field->setFilters(filters);
    cut ? Util::setCutText(field, text, {}, Util::LEAST_SHARE_BEFORE_CUTTING, useLocale)
        : Util::setText(field, text, useLocale);
    return field;
}

int outlineBleed(const clips::TextFormat& format, double pixelDensity) {
    constexpr double BLEED_IN_FONT_SIZES = 0.25;
    // Size 20 at density 2 gives 10 pixels.
    return format.outline ? ceilToInt(format.size * BLEED_IN_FONT_SIZES * pixelDensity) : 0;
}
