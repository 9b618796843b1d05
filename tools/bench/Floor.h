// The floor that every figure is held to: the least that a frame of this game can cost on this machine.
#pragma once

namespace bench {

// Opens an off-screen window of the stage's size over the platform's GPU context, and blends three full-screen
// layers and 120 card-sized quads a frame. Reports "first" after its first picture, then the median frame, and its
// peak memory.
void runFloor(int frames);

} // namespace bench
