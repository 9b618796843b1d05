// The style sheet and the events that the plain widgets share.
#pragma once

#include "platform/clips/TextFormat.h"
#include "zeph/Dict.h"

namespace clips {
class Graphics;
}

// They go only to the listeners of the widget that sends them.
namespace SimpleEvent {

inline constexpr const char* CLICK_REPEAT = "SUIClickRepeat";
inline constexpr const char* SCROLLED = "SUIScrolled";
inline constexpr const char* SCROLLING = "SUIScrolling";
inline constexpr const char* DONESCROLLING = "SUIDoneScrolling";
inline constexpr const char* ENTER = "SUIEnter";
inline constexpr const char* TAB = "SUITab";
inline constexpr const char* UP = "SUIUp";
inline constexpr const char* DOWN = "SUIDown";

} // namespace SimpleEvent

namespace SimpleStyle {

// A name gives the sheet's own entry, and a table of properties a copy that inherits nothing. Any other selector is
// logged and gives no style; so does none, unlogged.
Ref<const Dict> getStylesheet(const Value& selector);

// The fill and the border of a box, with the whole line inside it. The properties of a look ("hover", "down") fall
// back to the plain ones.
void drawBox(clips::Graphics& graphics, const Dict& style, int width, int height, const std::string& look = {});
clips::TextFormat textFormat(const Dict& style);

} // namespace SimpleStyle
