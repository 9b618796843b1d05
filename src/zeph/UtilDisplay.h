// Util's helpers for the display list: fitting text into fields, font fallback, filter margins, whole-tree changes.
#pragma once

#include "base/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace clips {
class Bitmap;
class DisplayObject;
class Sprite;
class TextField;
} // namespace clips

namespace Util {

// The event type on which display-list objects react to a tap.
extern std::string& TouchClickEvent;

// Enumerates the fonts. The functions below do so themselves when nobody has.
void initValidSystemFonts();
// A `from` of "*" maps every font.
void addFontMapping(const std::string& from, const std::string& to, bool embedded);
// The last installed candidate stands in for `from`, unless that is installed itself.
void addSystemFontMapping(const std::string& from, const std::vector<std::string>& to);
std::string findValidSystemFont(const std::string& fontName);
// The string lookup's locale, on which the room that some fonts need depends.
void setTextLocale(std::string locale);

// Sets a text, in a device font when the field's own lacks a glyph, and shrinks it until it fits; one that the box
// cannot hold at the smallest size is cut as setCutText cuts it. Returns the field, the picture that stands in for a
// turned device-font field, or nothing when there is no field.
Ref<clips::DisplayObject> setText(const Ref<clips::TextField>& textField, std::string text, bool useLocale = true,
                                  bool rotateSystemFonts = true, bool considerParentFilters = false,
                                  bool autoSize = true);
// How far a cut text may shrink, as a share of its designed size, before it is cut.
inline constexpr double LEAST_SHARE_BEFORE_CUTTING = 0.8;
// As setText, for a text that may be cut, such as a player's name: rather than shrinking far below the texts around it,
// it shrinks to `leastShare` of its designed size at most and loses its end to an ellipsis. Given a part of the text,
// such as the name in "SEND %player% A MESSAGE", only that part is cut; otherwise the whole.
Ref<clips::DisplayObject> setCutText(const Ref<clips::TextField>& textField, std::string text,
                                     std::string_view part = {}, double leastShare = LEAST_SHARE_BEFORE_CUTTING,
                                     bool useLocale = true);
// Sets the clip's `inst_text`, and lets its `inst_gradient` show only through the letters.
void setMaskText(const Ref<clips::Sprite>& clip, const std::string& text, bool useLocale = true);
// Sets marked-up text, and scales the whole field down until it fits.
Ref<clips::TextField> setHtmlText(const Ref<clips::TextField>& textField, const std::string& text,
                                  bool mouse_enabled = false);
// Only the font fallback of setText, for the given text or else the field's own.
void checkForValidFontWithText(const Ref<clips::TextField>& textField, std::optional<std::string> text = {});
// Makes the lighter colour of each bevel its highlight.
void fixBevelFilters(const Ref<clips::DisplayObject>& obj);

// What outer glows and drop shadows add, both sides together; with `includeParents`, the most along the ancestors.
double getFilterWidth(const Ref<clips::DisplayObject>& obj, bool includeParents = false);
double getFilterHeight(const Ref<clips::DisplayObject>& obj, bool includeParents = false);
// Scales the glows and drop shadows of the object and of all below it.
void scaleFilters(const Ref<clips::DisplayObject>& obj, double scale);

// Stops every timeline in a tree.
void stopAll(const Ref<clips::DisplayObject>& content);
void disableMouseAll(const Ref<clips::DisplayObject>& obj);
// Puts the middle of the object's bounds at these fractions of the virtual screen.
void centerOnApp(const Ref<clips::DisplayObject>& o, double xPos = 0.5, double yPos = 0.5);
// Draws a scaled copy, into a new bitmap unless one is given, and disposes of the source.
Ref<clips::Bitmap> scaleBitmapData(const Ref<clips::Bitmap>& bitmap, double scale, Ref<clips::Bitmap> into = {});
// Writes a tree to the debug log.
void dumpDisplayObject(const Ref<clips::DisplayObject>& o, const std::string& indent = {},
                       const std::string& prefix = {});

} // namespace Util
