// The way back to the map after a hole: prompts, the pin's new stars, the avatar's move and a newly opened course.
#pragma once

#include "base/Callback.h"

namespace ReturnToMap {

// Decides the way now, and gives the step to run once the result has left the screen. With `skipAdvance` the avatar
// stays on a hole that was only replayed.
Callback<> planAfterWin(int holeID, int stars, bool unlockedNextCourse, bool skipAdvance);

// After a moment, asks for the content placement of a finished hole, and goes on.
void requestLevelFinishedContent(const Callback<>& then = {});

} // namespace ReturnToMap
