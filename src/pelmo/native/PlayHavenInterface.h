// Content placements: named moments at which the maker's library may show an offer over the game.
#pragma once

#include "base/Callback.h"

#include <string>

namespace PlayHavenInterface {

void init();

// One at a time: a request is dropped while another is unanswered. Either way `onClose` runs at once, so that the
// caller goes on with its own sequence.
void requestContent(const std::string& placement, const Callback<>& onClose = {});
// The first launch of a calendar day has a placement of its own.
void showFirstLaunchInterstitial();

// The library's answers. The game is paused while content shows.
void onContentDisplayed();
void onContentDismissed();
void onContentFailed(const std::string& jsonString);
void onPurchaseRequested(const std::string& jsonString);

} // namespace PlayHavenInterface
