// The fonts that text can be set in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace clips::Fonts {

// The game's own, or embedded, fonts. All others are device fonts.
inline constexpr const char* TITLE = "Cherry Bomb";
inline constexpr const char* BODY = "League Spartan";
// Whichever sans-serif font the device prefers.
inline constexpr const char* SANS = "_sans";

std::vector<std::string> embeddedNames();
std::vector<std::string> deviceNames();
// Whether the font is installed and has a glyph of its own for every character.
bool hasGlyphs(const std::string& font, std::string_view text);

} // namespace clips::Fonts
