// The small pop-ups of the rewarded videos, which differ from the general ones only in their texts.
#pragma once

#include "pelmo/screens/rewards/RewardFlight.h"

// The prize of one video, and the bonus for all of a day's.
void showRewardVideoRewardPopup(Reward prize, const Callback<>& onClose = {});
void showRewardVideoDailyRewardPopup(Reward prize, const Callback<>& onClose = {});
void showVideoUnavailable();
