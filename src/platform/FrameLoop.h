// Turns the application: completions, timers, ENTER_FRAME, drawing. An exception is logged as uncaught, and the loop
// carries on.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Window;

namespace FrameLoop {

// Runs frames at the frame rate until the game quits, then calls finish.
void run(Window& window);
// Runs frames at the frame rate for that long, and leaves the game running. While the application is inactive it
// sleeps through the frames in which nothing is due, and wakes for the player, the window or the next due call.
void runFor(Window& window, double milliseconds);

// Which frames of the window's loop show a picture. Ambient motion alone, such as the map's rain, its creatures, the
// glow at the player's pin or a footer icon's turning rays, is shown in one frame of FRAMES_PER_AMBIENT_PICTURE: 20
// pictures a second at 60 frames, as a clip's 24 nearly, with rain that falls some 45 pixels between two, about two
// thirds of a streak. Whatever else changes is shown in its own frame, with them, and for a moment after input every
// frame is.
class Pacing {
public:
    static constexpr int FRAMES_PER_AMBIENT_PICTURE = 3;

    Pacing();
    // After each update.
    void updated();
    // Draws the frame as the loop shows it; says whether a picture was drawn.
    bool draw();

private:
    int _framesSincePicture;
    int _framesSinceInput;
    uint64_t _inputsSeen;
};

// What the game above has due, as TimeMan knows it: the time on the platform clock at which it next needs an update,
// INFINITY for never. Without one the loop knows only its own.
void setDueTime(std::function<double()> dueTime);
// On the platform clock, when an inactive application next needs an update: at once for what was posted, a transfer
// or a write to deliver; else at the first timer due or what the game says.
double nextDueTime();

// One frame without its drawing. The virtual clock first moves on by one frame's time.
void update();
// Draws the stage and the overlay as they are now, where the picture changed; says whether it did.
bool draw();
// Whether PELMO_DAMAGE_CHECK is 1: every frame is then drawn both by its damage and whole, and compared.
bool checksDamage();
// PELMO_DAMAGE_PART, as in 2/4: a scripted run that checks the damage compares only that part of its frames (see
// drive::DamagePart). The whole run, 1/1, when it is not set; a value that is not K/N with 0 < K <= N is a warning.
std::pair<int, int> damageCheckPart();
// Deactivates the application, sends EXITING and writes the stores.
void finish();

} // namespace FrameLoop

} // namespace platform
