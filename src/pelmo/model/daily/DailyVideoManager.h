// The day's allowance of rewarded videos, as the server grants it: one line for each type of video.
#pragma once

#include "base/Callback.h"
#include "messages/proto/daily.pb.h"

#include <optional>

// Completions run after success and failure alike. A pointer to a line lasts until the next info is stored.
namespace DailyVideoManager {

struct Progress {
    int complete = 0;
    int required = 0;
};

// Starts the timer that reloads the lines when their day is over.
void init();
void reloadDailyVideo(const Callback<>& onComplete = {});
void onReloadDailyVideo(const msg::DailyVideoInfo& info);
// Asks for the completion prize.
void checkDailyComplete(const Callback<>& onComplete = {});

// Null for none.
const msg::DailyVideo* getDailyVideoForPlacement(const std::string& placement);
// -1 for none.
int getTypeByPlacement(const std::string& placement);
bool canViewVideoByType(int type);
bool canViewVideoByPlacement(const std::string& placement);
// Drawn anew at each call.
bool canPlayerWatchPlus5RandomVideo();
// The placements of such a player end in "Mon".
bool getMonetizer();

// ---- The dashboard, or hub: the lines that count towards the completion bonus

// By type.
std::vector<msg::DailyVideo> getDailyRequiredVideos();
// Nothing before the first info.
std::optional<Progress> getDailyProgress();
bool hasCompletedDailies();
bool hasDailyHubVideosToWatch();
// The service has a video for one of them, whether or not views are left.
bool canViewDailyHubVideos();
// Empty for a type that the dashboard does not list.
std::string getRewardDescription(int type);
// -1 for none.
int getDailyCompletionBonusID();
int getDailyCompletionBonusQuantity();

// Holds a granted prize until it has been shown and redeemed. Its tokens stay out of the balance meanwhile.
void setDailyCompletionPrize(const msg::Prize& prize);
const std::optional<msg::Prize>& getDailyCompletionPrize();
void redeemDailyPrize();

} // namespace DailyVideoManager
