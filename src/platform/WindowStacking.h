// Where the game's window lies among the others on an X display.
#pragma once

struct SDL_Window;

namespace platform {

// A launch that cannot run shows its reason in a box of the game's title. Where no window manager stacks the windows,
// one mapped later lies on top, so the window of a copy that was still opening would hide the box of a second
// launch: once mapped, the window raises every such box that is shown over it. Elsewhere this does nothing.
void raiseBoxesOfOtherLaunches(SDL_Window* window);

} // namespace platform
