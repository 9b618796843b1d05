// Which frame of the meter's clip, with which icons, stands for each type of objective.
#pragma once

#include "base/Ref.h"

#include <string_view>

namespace clips {
class MovieClip;
}

namespace MeterLook {

inline constexpr char CLIP[] = "link_ingame_HUD_challenge";

enum Frame : int {
    FRAME_STREAK = 1,
    FRAME_NOFACECARD,
    FRAME_2SUIT,
    FRAME_1SUIT,
    FRAME_UPDOWN,
    FRAME_FLAWLESS,
    FRAME_VAVE,
    FRAME_PELMO,
    FRAME_SCORE,
    FRAME_NOMISTAKES = FRAME_SCORE,
    // Also the look of any meter once its objective is met.
    FRAME_CLEARALL = 11,
    FRAME_ALTERNATE,
};

// Frames of the up-or-down icon and of the strip of ranks; of the colour swatch; of the no-mistakes bar.
enum : int { FRAME_ASCENDING = 1, FRAME_DESCENDING };
enum : int { FRAME_RED = 1, FRAME_BLACK };
enum : int { FRAME_OK = 1, FRAME_FAIL };

Frame frameOf(std::string_view type);
// Picks the icons of a type, and hides the parts that it has no use for. Parts that the frame lacks are skipped.
void applyElements(std::string_view type, clips::MovieClip& clip);

} // namespace MeterLook
