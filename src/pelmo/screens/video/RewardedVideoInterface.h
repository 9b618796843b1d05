// The one road to a rewarded video: whether one may be offered, its show, and the claim of its reward.
#pragma once

#include "pelmo/screens/rewards/RewardFlight.h"

#include <optional>

// The owners of callbacks are kept alive until they are called.
namespace RewardedVideoInterface {

void initializeForUser(const std::string& userID);

// The server allows another view at the placement, and the service has a video for it.
bool playerCanGetVideo(const std::string& placement);
std::optional<Reward> getPlacementPrize(const std::string& placement);
void reportVideoOffer(bool shown, const std::string& placement);

// `onComplete` runs when the show has ended; at once, and the result is false, when it cannot start.
bool showVideo(const std::string& placement, const Callback<>& onComplete = {});
bool pendingVideoShowing();
// How the last show ended: it reached its reward, or it failed.
bool completedLastVideo();
const std::optional<std::string>& lastError();

// Claims the reward and presents it. Calls back when the player is done with it, or the claim has failed.
void giveVideoReward(const std::string& placement, const Callback<>& onComplete);
// The item id of a power-up shown for a choice that the claim's reply left out: the DeFuser to the Bullseye, each as
// likely as the others.
int madeUpAlternate();

} // namespace RewardedVideoInterface
