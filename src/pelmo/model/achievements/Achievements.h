// The player's achievements, and the counting of what leads to them.
#pragma once

#include "base/Callback.h"

namespace msg {
class PremiumItem;
}

namespace Achievements {

// Fetches them all from the server.
void getAchievements(const Callback<>& onComplete = {});

void onUsePowerup(const msg::PremiumItem& item);

} // namespace Achievements
