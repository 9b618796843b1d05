// Plays a clip's motion tweens on existing containers, as changes from frame to frame. Nothing is rasterised.
#pragma once

#include "base/Callback.h"

#include <optional>
#include <string_view>
#include <vector>

class GlimElementContainer;
namespace clips {
class MovieClip;
}

struct WizzleAnimationFrame {
    // Changes since the previous frame: the rotation in degrees, the skews in radians.
    double PositionX = 0;
    double PositionY = 0;
    double Rotation = 0;
    double SkewX = 0;
    double SkewY = 0;
    // Values. Without an alpha, the container keeps its own.
    double ScaleX = 1;
    double ScaleY = 1;
    std::optional<double> Alpha;
};

// One <motion> of a clip. Any number of animations may share it.
class WizzleAnimationDef : public RefCounted {
public:
    // Throws std::invalid_argument when the clip has no such motion.
    WizzleAnimationDef(const Ref<clips::MovieClip>& clip, std::string_view animName);

    int frames() const { return static_cast<int>(_frames.size()); }
    // From 0; null beyond the last.
    const WizzleAnimationFrame* getFrameInfo(int index) const;
    const WizzleAnimationFrame* getLastFrame() const { return getFrameInfo(frames() - 1); }
    void cleanup() { _frames.clear(); }

private:
    std::vector<WizzleAnimationFrame> _frames;
};

// The scheduler keeps a started animation alive until its last pass ends. It keeps no container alive.
class WizzleAnimation : public RefCounted {
public:
    // Seconds of game time.
    static constexpr double FRAME_TIME = 0.0384;

    // The number of passes: 0 plays once, and a negative number for ever.
    explicit WizzleAnimation(int loops = 1)
        : _loops(loops) {}

    int loops() const { return _loops; }
    void setLoops(int loops) { _loops = loops; }
    // After every pass but the last.
    void setOnLoop(Callback<> onLoop) { _onLoop = std::move(onLoop); }
    // A few frames after the last pass.
    void setOnComplete(Callback<> onComplete) { _onComplete = std::move(onComplete); }

    // The changes of several definitions on one container add up, and the scale of the last one holds.
    void addAnimation(const Ref<GlimElementContainer>& container, const Ref<WizzleAnimationDef>& definition);
    void start();
    // Makes the current pass the last.
    void stopLooping() { _loops = 1; }
    // Forgets the containers and the callbacks, but does not stop the stepping.
    void cleanup();

private:
    struct Track {
        WeakRef<GlimElementContainer> container;
        Ref<WizzleAnimationDef> definition;
    };

    void step();
    void endPass();

    Callback<> _onLoop;
    Callback<> _onComplete;
    std::vector<Track> _tracks;
    int _frameIndex = 0;
    int _numFrames = 0;
    int _loops;
};
