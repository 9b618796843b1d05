// An instance of a clip: a sprite whose children are placed by a timeline. Library::create makes one.
#pragma once

#include "base/Value.h"
#include "platform/clips/ClipError.h"
#include "platform/clips/Frame.h"
#include "platform/clips/Sprite.h"

#include <optional>

namespace clips {

struct Timeline;

// One frame of a motion tween. Angles are in degrees.
struct MotionFrame {
    // x and y are relative to the first frame.
    Pose pose;
    // Whether the motion sets the opacity at all.
    bool hasAlpha = false;
};

using Motion = std::vector<MotionFrame>;

// A part that is on both the old and the new frame stays the same object and keeps what code did to it. One that
// leaves is dropped, and comes back new. Clips play only while they are under the stage.
class MovieClip : public Sprite {
public:
    // One empty frame.
    MovieClip();
    explicit MovieClip(std::shared_ptr<const Timeline> timeline);

    std::string className() const override;

    int currentFrame() const { return _frame; }
    int totalFrames() const;
    // In frame order.
    const std::vector<FrameLabel>& labels() const;
    // The last label at or before the current frame; empty when there is none.
    std::string currentLabel() const;
    // Nothing for a label that the clip lacks, or a number outside it.
    std::optional<int> frameNumber(const Frame& frame) const;
    bool hasFrame(const Frame& frame) const { return frameNumber(frame).has_value(); }

    // The frame is built when these return. A number is clamped; a missing label throws a ClipError.
    void gotoAndStop(const Frame& frame);
    void gotoAndPlay(const Frame& frame);
    void nextFrame() { gotoAndStop(_frame + 1); }
    void prevFrame() { gotoAndStop(_frame - 1); }
    void play() { _playing = true; }
    void stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    // Plays on for that long, looping.
    void advance(double seconds);

    // A data block of any frame that this instance has entered: an object of numbers and texts, else absent.
    const Value& data(std::string_view blockName) const { return _data[blockName]; }
    // Null when the clip has no motion tween of that name. It lives as long as the clip.
    const Motion* motion(std::string_view name) const;

private:
    void enter(int frame);
    void admit(size_t layer);
    void connectMasks();

    std::shared_ptr<const Timeline> _timeline;
    // By layer; empty for those that are not on this frame.
    std::vector<Ref<DisplayObject>> _parts;
    Value _data;
    int _frame = 0;
    double _unplayedFrames = 0;
    bool _playing = true;
};

} // namespace clips
