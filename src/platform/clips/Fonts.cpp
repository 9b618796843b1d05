/*
 * Answers questions about the installed font families from one table, which is filled from
 * Fontconfig's system fonts on first use. The two lists of names split that table by comparing
 * with the embedded names, and the glyph test looks up a family's character set in it.
 */
#include "platform/clips/Fonts.h"

#include "base/Text.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <map>

namespace clips::Fonts {
namespace {

// The characters of each installed family. Fontconfig owns the sets.
const std::map<std::string, FcCharSet*>& installed() {
    // Runs once, so a font installed later stays unknown until the program restarts.
    static const auto families = [] {
        std::map<std::string, FcCharSet*> found;
        const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
        for (int index = 0; fonts && index < fonts->nfont; ++index) {
            FcChar8* family = nullptr;
            FcCharSet* characters = nullptr;
            if (FcPatternGetString(fonts->fonts[index], FC_FAMILY, 0, &family) == FcResultMatch &&
                FcPatternGetCharSet(fonts->fonts[index], FC_CHARSET, 0, &characters) == FcResultMatch) {
                // Emplace keeps the first face found: if a family also has a bold face, only the
                // earlier one's characters count.
                found.emplace(reinterpret_cast<const char*>(family), characters);
            }
        }
        return found;
    }();
    return families;
}

std::vector<std::string> namesOf(bool embedded) {
    std::vector<std::string> names;
    for (const auto& [name, characters] : installed()) {
        if ((name == TITLE || name == BODY) == embedded) names.push_back(name);
    }
    return names;
}

} // namespace

std::vector<std::string> embeddedNames() {
    return namesOf(true);
}

std::vector<std::string> deviceNames() {
    return namesOf(false);
}

bool hasGlyphs(const std::string& font, std::string_view text) {
    const auto found = installed().find(font);
    // An unknown family fails even for an empty text, which any installed family passes.
    if (found == installed().end()) return false;
    return std::ranges::all_of(Text::decode(text), [&](char32_t character) {
        // Narrow and unbreakable spaces, which group digits in some languages, draw nothing in any font.
        const bool blank = character == U'\t' || (character >= 0x2000 && character <= 0x200B) || character == 0x202F;
        return blank || FcCharSetHasChar(found->second, character);
    });
}

} // namespace clips::Fonts
