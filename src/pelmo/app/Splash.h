// The launch picture, which covers everything while the game starts.
#pragma once

#include "base/Callback.h"

#include <optional>
#include <string>
#include <vector>

namespace Splash {

// Does nothing while it is up.
void showTVLSplash(double minSeconds);
// Takes it away once its time has passed.
void hideTVLSplash();

// At once when it is not up. Only the last callback is kept.
void whenGone(const Callback<>& callback);
bool isUp();
// For what need not be built before the first picture: on the turn after the splash's picture is up, or has failed to
// load, in the order asked; at once when the splash is not up.
void afterPicture(const Callback<>& callback);

// What was still loading when it went, by URL; no value while it has not gone.
std::optional<std::vector<std::string>> loadsLeftAtEnd();

} // namespace Splash
