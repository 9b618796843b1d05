// The line to the rewarded-video service: what it has to offer, and the events of a show.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"

#include <string>

namespace VideoService {

// Once a run, with the key that data/video_keys.json has for the environment; without one the service stays off.
// `onShowEvent` is told the code and payload of every event but those of availability.
void initializeForUser(const std::string& userID, const Callback<const std::string&, const std::string&>& onShowEvent);
bool isInitialized();

// What the service reported last.
bool hasRewardVideo();
// Also asks the service, which may have capped the placement. False while offline.
bool hasVideoAvailable(const std::string& placement);
// Absent for a placement that the service does not know.
Value placementInfo(const std::string& placement);

void show(const std::string& placement);
void onSuspend();
void onResume();

} // namespace VideoService
