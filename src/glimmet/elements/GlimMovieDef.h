// The frames and the speed of a frame-sequence movie, shared by every GlimMovie that plays it.
#pragma once

#include "base/Ref.h"

#include <vector>

class GlimTexture;

class GlimMovieDef : public RefCounted {
public:
    // Throws std::invalid_argument when there is no frame or one is missing.
    GlimMovieDef(std::vector<Ref<GlimTexture>> frames, double frameRate, bool repeating = true);

    int numFrames() const { return static_cast<int>(Frames.size()); }
    // Frees the GPU copies of the frames' atlases; the next draw uploads them again.
    void disposeTextures();

    std::vector<Ref<GlimTexture>> Frames;
    double FrameRate;
    // What play goes by. It does not follow a later change of FrameRate.
    double SecondsPerFrame;
    bool Repeating;
};
