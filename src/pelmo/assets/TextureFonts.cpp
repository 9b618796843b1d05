// The bitmap fonts of the numbers that change during play.
#include "glimmet/text/GlimFont.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"

namespace {

// Given to both the format and the filters, so that the outline is the one meant for this size.
constexpr double SCORE_SIZE = 36;

clips::TextFormat plainFormat(const std::string& font, double size, uint32_t color) {
    clips::TextFormat format;
    format.font = font;
    format.size = size;
    format.color = color;
    return format;
}

Ref<GlimFont> scoreFont(TextStyles::Style style) {
    return GlimFont::buildFont("0123456789.,", TextStyles::getTextFormat(style, SCORE_SIZE), true,
                               TextStyles::getTextFilters(style, SCORE_SIZE));
}

} // namespace

// TextStyles::init must have run: the plain fonts take their names from it, and the score fonts
// read their filters from its clip.
void Textures::setupFonts() {
    HoleNumberFont = GlimFont::buildFont("0123456789", plainFormat(TextStyles::EMBEDDED_FONT_STANDARD, 32, 0xFFFFFF),
                                         true, {clips::Filter::glow(0x000000, 1, 2, 2, 5)});
    // Negative, so the digits stand closer together than their pictures are wide.
    HoleNumberFont->DefaultSpacing = -5;
    CardsLeftFont = GlimFont::buildFont("0123456789:", plainFormat(TextStyles::EMBEDDED_FONT_GAME, 30, 0x660000), true,
                                        {clips::Filter::glow(0xFFFFCC, 1, 3, 3, 10)});
    FloatingScoreFont = scoreFont(TextStyles::PLAY_CARD_SCORE);
    FloatingClearStackFont = scoreFont(TextStyles::CLEAR_COLUMN_SCORE);
    FloatingClearBoardFont = scoreFont(TextStyles::CLEAR_BOARD_SCORE);
}

// The font is not kept in a field of Textures: each call builds another, which belongs to the
// caller.
Ref<GlimFont> Textures::buildRowCountFont() {
    const auto font = GlimFont::buildFont("0123456789x", plainFormat(TextStyles::EMBEDDED_FONT_GAME, 48, 0xFFFFCC),
                                          true, {clips::Filter::glow(0x330000, 1, 6, 6, 10)});
    // Each glyph brings the margin of its glow.
    font->DefaultSpacing = -12;
    // The spacing is already set here, so callers get the font ready to use.
    return font;
}
