// Which frames of a run that checks its drawing by damage one of several runs of the same script draws and compares.
#pragma once

#include <cstdint>

namespace drive {

// The frames are taken in blocks, the parts in turn. A part draws the frames of its own blocks by their damage and
// compares each with the whole frame; before each of its blocks it draws the last WARM frames of the block before,
// compared by another part, so that its first frame is drawn by its damage from a screen and a list of calls as a run
// that draws every frame holds them. Every other frame it runs as a run that checks nothing. Between them the parts
// compare every frame once.
struct DamagePart {
    static constexpr int64_t BLOCK = 600;
    static constexpr int64_t WARM = 60;

    int part = 1;
    int parts = 1;

    // Frames are counted from 1.
    bool compares(int64_t frame) const { return (frame - 1) / BLOCK % parts == part - 1; }
    bool draws(int64_t frame) const { return compares(frame) || compares(frame + WARM); }
};

} // namespace drive
