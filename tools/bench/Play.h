// The real game, played through the drive scripts while every frame is timed.
#pragma once

#include <string>

namespace bench {

struct PlaySettings {
    // Nothing is rasterised: what is left of a frame is the game's own work.
    bool noGpu = false;
    // Holes played one after another, for the memory that they leave behind.
    int holes = 0;
    // Frames run in the background, for what the game costs while minimised.
    int minimisedFrames = 0;
    // In place of the tour of a player at hole 19: makes, in the data folder, a player who has finished every hole;
    // or starts the game again on that folder for a short tour.
    enum class Veteran { None, Make, Return };
    Veteran veteran = Veteran::None;
    // The returning player then plays a hole of every region, for the peak of memory.
    bool everyRegion = false;
    // In place of the tour: the CPU that the game takes at rest, in a window on the display, with no input. "lesson"
    // measures a new player where they first come to rest, at the first hole's first lesson; "welcome" a returning
    // player's title, under the welcome that asks to sign in; "play" the map, a pin's dialog, the table and the
    // window minimised.
    std::string rest;
    int restSeconds = 10;
};

// Reports "first" at its first picture; then frame times by kind, memory, and the other figures, as "name value"
// lines.
void runPlay(const PlaySettings& settings);

} // namespace bench
