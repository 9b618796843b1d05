/*
 * Turns a <field> node into a design, which is a box and a function that builds a new text field
 * at each call. Attributes, format and alignment are worked out in readField, so an error in them
 * shows while the art is read. The text is looked up when the function runs, through the lookup
 * that setFieldStringLookup stores for the whole program.
 */
#include "platform/clips/format/FieldReader.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "platform/Locale.h"
#include "platform/clips/Fonts.h"
#include "platform/clips/TextField.h"
#include "platform/clips/format/Attributes.h"
#include "platform/clips/format/Catalogue.h"
#include "platform/clips/render/TextLayout.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace clips {
namespace {

constexpr double DEFAULT_SIZE = 22;
constexpr double SMALLEST_SIZE = 8;
// Far above any text of the art; a field shrinks one size at a time, so a size beyond reason would take its time.
constexpr double LARGEST_SIZE = 200;
constexpr uint32_t INK = 0x6B3514;
constexpr uint32_t WHITE = 0xFFFFFF;

// Empty until it is set, so textOf tests it before calling it.
Library::StringLookup stringLookup;

template <class Choice>
Choice chosen(const Node& node, const char* attribute, const std::map<std::string_view, Choice>& choices,
              Choice fallback) {
    if (!node.has(attribute)) return fallback;
    const auto found = choices.find(node.get(attribute));
    if (found == choices.end()) node.fail(fmt::format("unknown {} \"{}\"", attribute, node.get(attribute)));
    return found->second;
}

// Attributes with another role than drawing pass unchecked, as they do not belong to the field's
// format.
void checkAttributes(const Node& node) {
    static const std::set<std::string_view> KNOWN = {"box",    "size", "outline", "font",   "color",   "align",  "wrap",
                                                     "valign", "key",  "caps",    "bounds", "leading", "spacing"};
    for (const Node::Attribute& attribute : node.attributes) {
        if (roleOf(attribute) != AttributeRole::Drawing || KNOWN.contains(attribute.name)) continue;
        node.fail(fmt::format("<field> has no attribute \"{}\"", attribute.name));
    }
}

std::vector<GradientStop> stopsOf(const Node& gradient) {
    std::vector<GradientStop> stops;
    stops.reserve(gradient.children.size());
    for (const Node& stop : gradient.children) {
        stops.push_back({numberOf(stop, "offset", 0), colorFrom(stop, stop.get("stop-color"))});
    }
    // Callers may count on at least one stop; formatOf takes the middle one without checking.
    if (stops.empty()) gradient.fail("text needs a gradient with stops of its own");
    return stops;
}

TextFormat formatOf(const Node& node) {
    Catalogue& catalogue = Catalogue::instance();
    TextFormat format;
    if (node.has("outline")) {
        const std::string outline(node.get("outline"));
        // An outline of "gold" is first looked up as the tone "gold.outline"; without such a tone,
        // "gold" itself is read as a color.
        format.outline = colorFrom(node, catalogue.tone(outline + ".outline").value_or(outline));
    }
    // The default font and color depend on the outline, which therefore has to be read first.
    format.font = chosen<const char*>(node, "font", {{"title", Fonts::TITLE}, {"body", Fonts::BODY}},
                                      format.outline ? Fonts::TITLE : Fonts::BODY);
    format.size = numberOf(node, "size", DEFAULT_SIZE);
    // The condition is written as a negated range so that a size that is not a number fails too.
    if (!(format.size > 0 && format.size <= LARGEST_SIZE)) {
        node.fail(fmt::format("a text of size {} is out of range", format.size));
    }
    format.color = format.outline ? WHITE : INK;
    if (const auto id = urlTarget(node.get("color"))) {
        format.gradient = stopsOf(catalogue.resolve(*id, node).node());
        // The plain color is the middle stop: index 1 of three, index 2 of four.
        format.color = format.gradient[format.gradient.size() / 2].color;
    } else if (node.has("color")) {
        format.color = colorFrom(node, node.get("color"));
    }
    using enum TextAlign;
    format.align = chosen(node, "align", {{"left", Left}, {"center", Center}, {"right", Right}}, Center);
    format.leading = numberOf(node, "leading", 0);
    format.letterSpacing = numberOf(node, "spacing", 0);
    return format;
}

// A string found under the key wins over the text in the art. Without one, the field shows its own
// text, or the key itself when it has none. A missing string is logged and does not stop the field
// from being made.
std::string textOf(const Node& node) {
    std::string text = node.content();
    if (const std::string key(node.get("key")); !key.empty()) {
        const auto found = stringLookup ? stringLookup(key) : std::nullopt;
        if (stringLookup && !found)
            Log::error(fmt::format("{}: there is no string \"{}\"", node.place.describe(), key));
        text = found.value_or(text.empty() ? key : text);
    }
    // Capitals come last, so they apply to looked-up strings too.
    return node.flag("caps") ? platform::Locale::toUpper(text) : text;
}

// The fit is tested before each step, so a text that fits keeps its size. A field designed at 22
// tries 21, 20 and so on down to 8, and stays at the last size tried even if it still overflows.
void shrinkToFit(TextField& field) {
    const auto overflows = [&] {
        // Wrapped text can only be too high; a single line is too wide as soon as it could scroll
        // sideways.
        return field.wordWrap() ? field.textHeight() > field.boxHeight() - TextField::GUTTER : field.maxScrollH() > 0;
    };
    const double designed = field.textFormat().size;
    for (double size = designed - 1; size >= SMALLEST_SIZE && overflows(); --size) {
        field.setDesignedSize(designed);
        field.setFontSize(size);
    }
}

} // namespace

FieldDesign readField(const Node& node, Rect box) {
    checkAttributes(node);
    const TextFormat format = formatOf(node);
    const bool wrap = node.flag("wrap");
    using enum VerticalAlign;
    const VerticalAlign align = chosen(node, "valign", {{"top", Top}, {"middle", Middle}, {"bottom", Bottom}}, Middle);
    if (!wrap) {
        // Code that copies the field knows only its box, and finds the line at the top of it.
        const double height = TextLayout::lineHeight(format.size) + 2 * TextField::GUTTER;
        // For a line height of 30 in a box of 40, the box moves down by 0, 5 or 10. A line higher
        // than the box gives a negative difference, so a centered one sticks out equally above and
        // below.
        box.y += (box.height - height) * (align == Top ? 0 : align == Middle ? 0.5 : 1);
        box.height = height;
    }
    // The function holds copies of the node and the format, so it can be called repeatedly after
    // the node is gone.
    return {box, [=] {
                auto field = make<TextField>(box.width, box.height);
                field->setTextFormat(format);
                field->setEmbedFonts(true);
                field->setMultiline(wrap);
                field->setWordWrap(wrap);
                field->setVerticalAlign(align);
                field->setText(textOf(node));
                if (!field->text().empty()) shrinkToFit(*field);
                return field;
            }};
}

// Fields that are already made keep their text.
void setFieldStringLookup(Library::StringLookup lookup) {
    stringLookup = std::move(lookup);
}

} // namespace clips
