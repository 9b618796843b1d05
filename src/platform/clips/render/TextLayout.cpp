/*
 * Lays out a text with Pango, then measures and paints its lines with cairo. The constructor sets
 * text, wrapping, tabs and attributes before it places the lines, because the stored lines point
 * into the finished layout and a later change to it would leave them stale. Only horizontal
 * extents and breaks come from Pango; baselines are spaced by font size and leading. Measuring and
 * painting both start from those stored baselines, so they agree.
 */
#include "platform/clips/render/TextLayout.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/clips/render/Canvas.h"

#include <algorithm>
#include <ranges>

namespace clips {
namespace {

// In font sizes, except the last.
constexpr double LINE_HEIGHT = 1.2;
constexpr double OUTLINE_DROP = 0.08;
constexpr double OUTLINE_WIDTH = 0.2;
constexpr double OUTLINE_EXTRA_WIDTH = 1.5;

// Pango counts in whole units of 1/1024, so 1.5 becomes 1536.
int toPango(double units) {
    return roundToInt(units * PANGO_SCALE);
}

PangoAttribute* foreground(uint32_t color) {
    // Pango's colour channels have 16 bits; multiplying by 0x101 repeats the byte, so 0xFF becomes
    // 0xFFFF and 0x80 becomes 0x8080.
    constexpr int WIDEN = 0x101;
    return pango_attr_foreground_new((color >> 16 & 0xFF) * WIDEN, (color >> 8 & 0xFF) * WIDEN, (color & 0xFF) * WIDEN);
}

// The byte at which each 16-bit position begins, and one more for the end.
std::vector<int> byteOffsets(const std::string& text) {
    std::vector<int> offsets;
    for (int at = 0; at < std::ssize(text); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // A four-byte character takes two 16-bit units, so its offset is entered twice;
        // continuation bytes add none. Characters of one, two and four bytes in a row give 0, 1,
        // 3, 3, 7.
        const int units = byte >= 0xF0 ? 2 : (byte & 0xC0) != 0x80;
        offsets.insert(offsets.end(), units, at);
    }
    offsets.push_back(static_cast<int>(text.size()));
    return offsets;
}

} // namespace

// Pango needs valid UTF-8, so other text is decoded and encoded again first. Byte offsets must
// therefore be taken from `_text`, not from the argument.
TextLayout::TextLayout(const std::string& text, const TextFormat& format, const std::vector<TextRun>& runs, double room,
                       bool wrap)
    : _text(g_utf8_validate(text.data(), std::ssize(text), nullptr) ? text : Text::encode(Text::decode(text)))
    , _format(format)
    , _layout(Typesetter::newLayout(format))
    , _hasRuns(!runs.empty()) {
    // What remains is the room for the letters alone. With room 200, margins of 2 and an outline
    // at size 20, whose reach is 2.75, it is 190.5.
    room -= format.leftMargin + format.rightMargin + 2 * outlineReach();
    pango_layout_set_text(_layout.get(), _text.c_str(), -1);
    if (wrap) {
        // A negative width would turn wrapping off in Pango, so the room is kept at 1 or more.
        pango_layout_set_width(_layout.get(), toPango(std::max(1.0, room)));
        pango_layout_set_wrap(_layout.get(), PANGO_WRAP_WORD_CHAR);
        // This only tells Pango how much room the lines have; placeLines shifts the first line of
        // a paragraph itself.
        pango_layout_set_indent(_layout.get(), toPango(format.indent));
    }
    if (const int count = static_cast<int>(format.tabStops.size())) {
        const Owned<PangoTabArray, pango_tab_array_free> tabs(pango_tab_array_new(count, false));
        for (int tab = 0; tab < count; ++tab) {
            pango_tab_array_set_tab(tabs.get(), tab, PANGO_TAB_LEFT, toPango(format.tabStops[tab]));
        }
        // The layout copies the tabs, so the array can be freed here.
        pango_layout_set_tabs(_layout.get(), tabs.get());
    }
    applyAttributes(runs);
    placeLines(room);
}

void TextLayout::applyAttributes(const std::vector<TextRun>& runs) {
    const Owned<PangoAttrList, pango_attr_list_unref> list(pango_attr_list_new());
    // Without ligatures every character has a box of its own.
    pango_attr_list_insert(list.get(), pango_attr_font_features_new(_format.kerning ? "liga=0" : "liga=0,kern=0"));
    pango_attr_list_insert(list.get(), pango_attr_insert_hyphens_new(false));
    if (_format.letterSpacing != 0)
        pango_attr_list_insert(list.get(), pango_attr_letter_spacing_new(toPango(_format.letterSpacing)));
    if (_format.underline) pango_attr_list_insert(list.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));

    // Runs count in 16-bit units but Pango in bytes. Without runs the table is never read, so it
    // is not built.
    const std::vector<int> offsets = runs.empty() ? std::vector<int>() : byteOffsets(_text);
    // Positions outside the text are moved to its nearest end. The table has at least the end
    // entry, so this works for an empty text too.
    const auto offsetOf = [&](int index) { return offsets[std::clamp<ptrdiff_t>(index, 0, std::ssize(offsets) - 1)]; };
    for (const TextRun& run : runs) {
        const auto add = [&](PangoAttribute* attribute) {
            attribute->start_index = offsetOf(run.begin);
            attribute->end_index = offsetOf(run.end);
            // The list takes ownership of the attribute, so it must not be freed or inserted
            // twice.
            pango_attr_list_insert(list.get(), attribute);
        };
        if (run.color) add(foreground(*run.color));
        if (run.bold) add(pango_attr_weight_new(PANGO_WEIGHT_ULTRABOLD));
        if (run.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
        if (run.underline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    pango_layout_set_attributes(_layout.get(), list.get());
}

void TextLayout::placeLines(double room) {
    // The share of the unused room that goes to the left of a line: with 190.5 of room and a width
    // of 90.5, a centred line moves right by 50.
    const double slackShare = _format.align == TextAlign::Center ? 0.5 : _format.align == TextAlign::Right ? 1 : 0;
    for (GSList* item = pango_layout_get_lines_readonly(_layout.get()); item; item = item->next) {
        auto* glyphs = static_cast<PangoLayoutLine*>(item->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(glyphs, nullptr, &logical);
        const double width = pango_units_to_double(logical.width);
        const double indent = glyphs->is_paragraph_start ? _format.indent : 0;
        const double x = _format.leftMargin + outlineReach() + indent + (room - indent - width) * slackShare;
        // The count is read before the line is added, so it is the new line's index: the first
        // baseline lies at ascent(), the third two pitches lower.
        _lines.push_back({glyphs, {x, lineCount() * linePitch() + ascent()}, width});
    }
}

bool TextLayout::breaksAWord() const {
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(_layout.get(), &count);
    // The first line begins the text, so it can't begin inside a word.
    for (const Line& line : _lines | std::views::drop(1)) {
        // Pango's break attributes are listed by character, while a line's start is a byte index.
        const auto at = g_utf8_pointer_to_offset(_text.c_str(), _text.c_str() + line.glyphs->start_index);
        if (at < count && !attributes[at].is_line_break && !attributes[at].is_mandatory_break) return true;
    }
    return false;
}

double TextLayout::lineHeight(double fontSize) {
    return fontSize * LINE_HEIGHT;
}

double TextLayout::width() const {
    // Pango keeps one line even for an empty text, so that case is answered separately.
    return _text.empty() ? 0 : std::ranges::max(_lines, {}, &Line::width).width + 2 * outlineReach();
}

double TextLayout::height() const {
    // Leading separates lines, so the last has none: three lines of size 20 with leading 4 take 3
    // * 28 - 4 = 80.
    return _text.empty() ? 0 : lineCount() * linePitch() - _format.leading;
}

double TextLayout::linePitch() const {
    // The minimum keeps lines running downwards when the leading is strongly negative.
    return std::max(1.0, lineHeight(_format.size) + _format.leading);
}

LineMetrics TextLayout::metrics(int line) const {
    const Line& found = _lines.at(line);
    return {found.start.x, found.width, linePitch(), ascent(), lineHeight(_format.size) - ascent(), _format.leading};
}

// The index counts 16-bit units, so both halves of a surrogate pair give the same box. A character
// that belongs to no line, such as a paragraph break, gives nothing.
std::optional<Rect> TextLayout::characterBox(int index) const {
    const std::vector<int> offsets = byteOffsets(_text);
    if (index < 0 || index + 1 >= std::ssize(offsets)) return {};
    const int byte = offsets[index];
    for (const Line& line : _lines) {
        if (byte < line.glyphs->start_index || byte >= line.glyphs->start_index + line.glyphs->length) continue;
        int leading = 0, trailing = 0;
        pango_layout_line_index_to_x(line.glyphs, byte, false, &leading);
        pango_layout_line_index_to_x(line.glyphs, byte, true, &trailing);
        // In right-to-left text the leading edge is the right one, hence the minimum and the
        // absolute width.
        return Rect{line.start.x + pango_units_to_double(std::min(leading, trailing)), line.start.y - ascent(),
                    pango_units_to_double(std::abs(trailing - leading)), lineHeight(_format.size)};
    }
    return {};
}

Rect TextLayout::inkBounds(int first, int count) const {
    Rect all;
    for (const Line& line : lines(first, count)) {
        PangoRectangle ink;
        pango_layout_line_get_extents(line.glyphs, &ink, nullptr);
        // A line of spaces has no ink and must not stretch the bounds.
        if (ink.width <= 0) continue;
        const Rect letters{pango_units_to_double(ink.x), pango_units_to_double(ink.y), pango_units_to_double(ink.width),
                           pango_units_to_double(ink.height) + dropDistance()};
        all = all.united(letters.translated(line.start).inflated(outlineReach(), outlineReach()));
    }
    return all;
}

void TextLayout::paint(cairo_t* context, int first, int count) const {
    // All outlines come before any letters, so that one line's outline can't cover the letters of
    // its neighbour.
    if (_format.outline) {
        for (const Line& line : lines(first, count)) paintOutline(context, line);
    }
    for (const Line& line : lines(first, count)) paintLetters(context, line);
}

void TextLayout::paintOutline(cairo_t* context, const Line& line) const {
    setSourceColor(context, *_format.outline);
    // A stroke is centred on its path, so only half its width reaches outwards.
    cairo_set_line_width(context, 2 * outlineReach());
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    // The lowered copy comes first, so the one in place lies over it. The fill keeps the path for
    // the stroke, which then clears it.
    for (const double drop : {dropDistance(), 0.0}) {
        cairo_move_to(context, line.start.x, line.start.y + drop);
        pango_cairo_layout_line_path(context, line.glyphs);
        cairo_fill_preserve(context);
        cairo_stroke(context);
    }
}

void TextLayout::paintLetters(cairo_t* context, const Line& line) const {
    setSourceColor(context, _format.color);
    if (!_format.gradient.empty()) {
        // Each line gets the whole gradient, from the top of its box to the bottom.
        const double top = line.start.y - ascent();
        const Owned<cairo_pattern_t, cairo_pattern_destroy> gradient(
            cairo_pattern_create_linear(0, top, 0, top + lineHeight(_format.size)));
        for (const auto& [offset, color] : _format.gradient) {
            cairo_pattern_add_color_stop_rgb(gradient.get(), offset, (color >> 16 & 0xFF) / 255.0,
                                             (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0);
        }
        cairo_set_source(context, gradient.get());
    }
    cairo_move_to(context, line.start.x, line.start.y);
    // Shown glyphs take the colours of their runs but snap to whole pixels; a path stays centred in its outline.
    if (_hasRuns) {
        pango_cairo_show_layout_line(context, line.glyphs);
        // Drops the current point, so that nothing of it is left in the next path.
        cairo_new_path(context);
    } else {
        pango_cairo_layout_line_path(context, line.glyphs);
        cairo_fill(context);
    }
}

double TextLayout::ascent() const {
    // Centres the capitals in the line: at size 20 the line is 24 high, and capitals of 14 put the
    // baseline at 19, with 5 above and 5 below.
    return (lineHeight(_format.size) + Typesetter::capHeight(_format)) / 2;
}

double TextLayout::outlineReach() const {
    return _format.outline ? (_format.size * OUTLINE_WIDTH + OUTLINE_EXTRA_WIDTH) / 2 : 0;
}

double TextLayout::dropDistance() const {
    return _format.outline ? _format.size * OUTLINE_DROP : 0;
}

std::span<const TextLayout::Line> TextLayout::lines(int first, int count) const {
    // Ranges past the end are cut short: of three lines, first 2 and count 5 give one line, and
    // first 7 gives none.
    first = std::min(first, lineCount());
    return std::span(_lines).subspan(first, std::min(count, lineCount() - first));
}

} // namespace clips
