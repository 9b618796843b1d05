/*
 * Makes Pango layouts from text formats and measures the capitals of their fonts. All layouts
 * share one context, built on first use and kept for the life of the process. The capital height
 * is measured on a sample layout made the same way as the real ones, then remembered by font name
 * without a lock, so calls must stay on one thread.
 */
#include "platform/clips/render/Typesetter.h"

#include "platform/clips/Fonts.h"

#include <algorithm>
#include <map>

namespace clips::Typesetter {

PangoContext* context() {
    static PangoContext* const shared = [] {
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        const Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
        // Hinting fits glyphs and their advances to the pixel grid, so widths would not grow
        // evenly with the size.
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made, options.get());
        pango_context_set_round_glyph_positions(made, false);
        return made;
    }();
    return shared;
}

Layout newLayout(const TextFormat& format) {
    constexpr double MAX_SIZE = 2000;
    const Owned<PangoFontDescription, pango_font_description_free> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), format.font == Fonts::SANS ? "sans-serif" : format.font.c_str());
    // An absolute size is in device units, not points, so no screen resolution enters. The
    // comparison also turns a NaN size into 1.
    pango_font_description_set_absolute_size(font.get(),
                                             (format.size > 1 ? std::min(format.size, MAX_SIZE) : 1) * PANGO_SCALE);
    // Each of the game's fonts is used in one weight only.
    const bool bold = format.font == Fonts::BODY || (format.bold && format.font != Fonts::TITLE);
    pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    Layout layout(pango_layout_new(context()));
    // The layout copies the description, so `font` may be freed on return.
    pango_layout_set_font_description(layout.get(), font.get());
    return layout;
}

double capHeight(const TextFormat& format) {
    constexpr double SAMPLE_SIZE = 100;
    static std::map<std::string, double> proportions;
    // The key is the font name alone, so bold and italic share one proportion. Capitals 70 high at
    // the sample size give 0.7, and so 14 at size 20.
    const auto [entry, isNew] = proportions.try_emplace(format.font);
    if (isNew) {
        const Layout sample = newLayout({.font = format.font, .size = SAMPLE_SIZE});
        pango_layout_set_text(sample.get(), "H", -1);
        PangoRectangle ink;
        pango_layout_get_extents(sample.get(), &ink, nullptr);
        entry->second = pango_units_to_double(ink.height) / SAMPLE_SIZE;
    }
    return entry->second * format.size;
}

} // namespace clips::Typesetter
