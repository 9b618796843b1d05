// The desktop's stand-in for the rewarded-video service. Its only film is a few seconds of the gopher.
#pragma once

namespace platform::RewardedVideos {

inline constexpr const char* EXTENSION_ID = "rewardedVideos";

// The codes of the service's status events. A show always ends with CLOSED or SHOW_FAILED.
inline constexpr const char* AVAILABILITY_CHANGED = "availabilityChanged"; // The level is "true" or "false".
inline constexpr const char* OPENED = "opened";
inline constexpr const char* STARTED = "started";
inline constexpr const char* ENDED = "ended";
inline constexpr const char* REWARDED = "rewarded"; // The level is a JSON object with "placement_name".
inline constexpr const char* CLOSED = "closed";
inline constexpr const char* SHOW_FAILED = "failed"; // The level is the reason.

void install();

} // namespace platform::RewardedVideos
