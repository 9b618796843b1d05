// Whether the login buttons should show their gift.
#pragma once

#include "pelmo/core/GameSettings.h"
#include "pelmo/model/player/Progress.h"

inline bool loginIsRewarded() {
    return GameSettings::IncentivizeAuthentication &&
           PlayerItems::getCurrentHoleID() >= static_cast<int>(GameSettings::ShowLoginLevelThreshold);
}
