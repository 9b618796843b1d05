// The frames and the speed of a frame-sequence movie, shared by every GlimMovie that plays it.
#pragma once

#include "base/Ref.h"

#include <memory>
#include <vector>

class GlimTexture;

class GlimMovieDef : public RefCounted {
public:
    // Throws std::invalid_argument when there is no frame or one is missing.
    GlimMovieDef(std::vector<Ref<GlimTexture>> frames, double frameRate, bool repeating = true);

    int numFrames() const { return static_cast<int>(Frames.size()); }
    // The texture of the first frame that holds the same texels as `frame` and lies on the same quad, itself if
    // none: drawn unscaled on whole pixels, with nearest sampling, either shows the same pixels.
    const Ref<GlimTexture>& texelsOf(int frame) const;
    // Frees the GPU copies of the frames' atlases; the next draw uploads them again.
    void disposeTextures();

    std::vector<Ref<GlimTexture>> Frames;
    double FrameRate;
    // What play goes by. It does not follow a later change of FrameRate.
    double SecondsPerFrame;
    bool Repeating;
    // By frame, the number of the first frame whose texels it shares, told by what draws the frames' atlas once it
    // has drawn them; empty until then, and where nothing tells.
    std::shared_ptr<std::vector<int>> SameTexels = std::make_shared<std::vector<int>>();
};
