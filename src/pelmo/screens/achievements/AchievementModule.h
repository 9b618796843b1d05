// The picture of one achievement, in the list's card or the drop-down's banner, drawn from its record as it is now.
#pragma once

#include "base/Ref.h"

class PlayerAchievement;
namespace clips {
class MovieClip;
}

namespace AchievementModule {

inline constexpr char LAYOUT[] = "link_vedivor_module";
inline constexpr int CARD_FRAME = 1;
inline constexpr int BANNER_FRAME = 2;
// The meter's fill is this wide when full.
inline constexpr double FILL_WIDTH = 230;

// Frame 1 shows the task and the meter; frame 2 only that the tier is done.
Ref<clips::MovieClip> draw(const PlayerAchievement& record, int frame);

} // namespace AchievementModule
