// The game's named looks of text, read from the sample fields of the clip link_textStyles.
#pragma once

#include "platform/clips/Filter.h"
#include "platform/clips/TextFormat.h"

namespace TextStyles {

enum Style : int {
    YELLOW_GAME,
    RED_GAME,
    BROWN_GAME,
    BROWN_STANDARD,
    GENERIC_BUTTON,
    IVORY_STANDARD,
    IVORY_OUTLINE,
    PLAY_CARD_SCORE,
    CLEAR_COLUMN_SCORE,
    CLEAR_BOARD_SCORE,
    NEW_GENERIC_BUTTON,
    VIGA_OUTLINE,
    VIGA_STANDARD,
};

// `init` replaces these six with what the clip uses.
inline std::string EMBEDDED_FONT_STANDARD = "Cartoonsix_TVL";
inline std::string EMBEDDED_FONT_GAME = "Cartoonsix_TVL";
inline std::string EMBEDDED_FONT_BUTTON = "Cartoonsix_TVL";
inline uint32_t COLOR_YELLOW = 0xFDDA0D;
inline uint32_t COLOR_RED = 0x990000;
inline uint32_t COLOR_BROWN = 0x56370B;
inline constexpr uint32_t COLOR_NO_CASH_RED = 0xE22111;

void init();

// Includes the style's outline and gradient. A size of 0 is the style's own; an unknown style is plain grey.
clips::TextFormat getTextFormat(int type, double fontsize = 0, std::optional<clips::TextAlign> align = {});
// None for an unknown style.
clips::Filters getTextFilters(int type, double fontsize = 0);

} // namespace TextStyles
