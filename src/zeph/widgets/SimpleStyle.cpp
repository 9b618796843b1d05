// The style sheet of the plain widgets.
#include "zeph/widgets/SimpleStyle.h"

#include "platform/clips/Graphics.h"
#include "zeph/console/Console.h"

namespace {

using Table = Value::Object;

// Holds the built-in style table and turns its entries into what the widgets draw with.
// getStylesheet finds an entry by name or wraps a table given directly; drawBox paints a box from
// such an entry, and textFormat reads its font settings. The table is built once, at the first
// lookup by name, and the same object serves the later ones.
Table box(const char* textStyle) {
    return {{"bgcolor", 0xDDDDDD}, {"bgalpha", 1},     {"bordercolor", 0},
            {"borderwidth", 2},    {"borderalpha", 1}, {"textstyle", textStyle}};
}

// No width is given: the scrollbar makes its arrows as wide as itself and uses its own width for a
// thumb that names none.
Table scrollbarButton() {
    Table entry = {{"height", 16}};
    // The prefix becomes part of the key, as in "hoverbgcolor", which is how drawBox looks it up.
    const auto look = [&](const std::string& prefix, int fill, int borderWidth, double borderAlpha) {
        entry.insert({{prefix + "bgcolor", fill},
                      {prefix + "bgalpha", 1},
                      {prefix + "bordercolor", 0},
                      {prefix + "borderwidth", borderWidth},
                      {prefix + "borderalpha", borderAlpha}});
    };
    look("", 0xEEEEEE, 2, 1);
    look("hover", 0xAAAAAA, 4, 0.5);
    look("down", 0x888888, 2, 1);
    return entry;
}

const Ref<Dict>& sheet() {
    static const Ref<Dict> Stylesheet = Dict::fromObject(
        Table{{"text", Table{{"font", "Arial"}, {"size", 12}, {"color", 0xFFFFFF}, {"alpha", 1}, {"align", "left"}}},
              {"mobilebodytext",
               Table{{"font", "Arial"}, {"size", 20}, {"color", 0xFFFFFF}, {"alpha", 1}, {"multiline", true}}},
              {"scrollbar", Table{{"width", 16},
                                  {"bgcolor", 0xAAAAAA},
                                  {"bgalpha", 1},
                                  {"uparrow", scrollbarButton()},
                                  {"downarrow", scrollbarButton()},
                                  {"vthumb", scrollbarButton()}}},
              {"mobilelog", box("mobilebodytext")},
              {"textfield", box("text")}});
    return Stylesheet;
}

} // namespace

namespace SimpleStyle {

Ref<const Dict> getStylesheet(const Value& selector) {
    if (!selector.isSet()) return {};
    if (selector.isObject()) return Dict::fromObject(selector);
    const std::string name = selector.asString();
    // The name has to come from a real string and lead to a table; anything else falls through to
    // the error.
    if (selector.isString() && sheet()->getProp(name).isObject()) return sheet()->level(name);
    Console::error("Couldn't find stylesheet: " + name);
    return {};
}

void drawBox(clips::Graphics& graphics, const Dict& style, int width, int height, const std::string& look) {
    const auto property = [&](const std::string& name, const Value& fallback) {
        // For the look "hover", "bgcolor" is sought as "hoverbgcolor", then as "bgcolor", and then
        // the fallback counts.
        return style.get(look + name, style.get(name, fallback));
    };
    const Rect area{0, 0, static_cast<double>(width), static_cast<double>(height)};
    graphics.clear();
    // Even an invisible fill takes the pointer.
    graphics.fillRect(area, property("bgcolor", 0xA0A0FF).asUint(), property("bgalpha", 1).asNumber());
    // The line is centred on the rectangle it follows, hence the inset by half its width: a border
    // of 2 on a box of 100 by 20 runs from 1 to 99 across and from 1 to 19 down. A width of 0
    // draws no border.
    if (const double line = property("borderwidth", 2).asNumber(); line > 0) {
        graphics.strokeRect(area.inflated(-line / 2, -line / 2), line, property("bordercolor", 0xFFFFFF).asUint(),
                            property("borderalpha", 1).asNumber());
    }
}

// Each property has a fallback, so an empty style gives white Arial at size 12, aligned left; an
// unknown alignment also counts as left.
clips::TextFormat textFormat(const Dict& style) {
    const std::string align = style.get("align").asString();
    return {.font = style.get("font").asString("Arial"),
            .size = style.get("size").asNumber(12),
            .color = style.get("color").asUint(0xFFFFFF),
            .align = align == "center"  ? clips::TextAlign::Center
                     : align == "right" ? clips::TextAlign::Right
                                        : clips::TextAlign::Left};
}

} // namespace SimpleStyle
