// Turns the application: completions, timers, ENTER_FRAME, drawing. An exception is logged as uncaught, and the loop
// carries on.
#pragma once

namespace platform {

class Window;

namespace FrameLoop {

// Runs frames at the frame rate until the game quits, then calls finish.
void run(Window& window);
// Runs frames at the frame rate for that long, and leaves the game running.
void runFor(Window& window, double milliseconds);

// One frame without its drawing. The virtual clock first moves on by one frame's time.
void update();
// Draws the stage and the overlay as they are now, where the picture changed; says whether it did.
bool draw();
// Whether PELMO_DAMAGE_CHECK is 1: every frame is then drawn both by its damage and whole, and compared.
bool checksDamage();
// Deactivates the application, sends EXITING and writes the stores.
void finish();

} // namespace FrameLoop

} // namespace platform
