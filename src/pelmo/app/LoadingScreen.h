// The screen that covers the start-up with rotating tips, and paces the loading chain.
#pragma once

#include "base/Callback.h"

#include <string>

namespace LoadingScreen {

// Does nothing while it is up.
void show(bool showPresents);
void clear();

// Runs the step on the next frame; at once when there is no loading screen.
void advance(const Callback<>& next);

// Takes the place of the tips for good.
void setLoadingText(const std::string& text);

} // namespace LoadingScreen
