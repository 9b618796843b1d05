// What keeps the whole stage from taps while it waits for the game clock: a deal of bought cards, a hole given up.
#pragma once

// While the hole's pause holds that clock, its dialog takes the taps that resume it: a hold taken then, as by a tap
// that was answered once the dialog had come up, keeps the stage from taps only once play resumes.
namespace StageHold {

void take();
// The stage takes taps again once no hold is left.
void give();
// The hole's pause begins, or ends.
void setPaused(bool paused);

} // namespace StageHold
