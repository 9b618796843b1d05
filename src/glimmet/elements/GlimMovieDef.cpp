// The frames and the speed of a frame-sequence movie.
#include "glimmet/elements/GlimMovieDef.h"

#include "glimmet/texture/GlimTexture.h"
#include "glimmet/texture/GlimTextureAtlas.h"

#include <algorithm>

GlimMovieDef::GlimMovieDef(std::vector<Ref<GlimTexture>> frames, double frameRate, bool repeating)
    : Frames(std::move(frames))
    , FrameRate(frameRate)
    , SecondsPerFrame(1 / frameRate)
    , Repeating(repeating) {
    // Tests the member, as the parameter has been moved from by now.
    if (Frames.empty() || std::ranges::any_of(Frames, std::logical_not())) {
        throw std::invalid_argument("a movie needs at least one frame, and a texture for each");
    }
}

void GlimMovieDef::disposeTextures() {
    for (const Ref<GlimTexture>& frame : Frames) frame->atlas()->dispose();
}

const Ref<GlimTexture>& GlimMovieDef::texelsOf(int frame) const {
    const auto& same = *SameTexels;
    // The table counts only when it has an entry for each frame; otherwise a frame stands for
    // itself. With {0, 0, 2}, frame 1 gives the texture of frame 0.
    return Frames.at(std::ssize(same) == numFrames() ? same.at(frame) : frame);
}
