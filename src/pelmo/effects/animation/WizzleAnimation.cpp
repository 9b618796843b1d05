/*
 * Turns the absolute poses of a clip's motion into changes from frame to frame and adds them to
 * live containers. After start, the scheduler calls step at a fixed interval; step applies the
 * current frame of each track, and endPass rewinds or ends the schedule. Position, rotation and
 * skew build on what a container has, so it moves from wherever it stands.
 */
#include "pelmo/effects/animation/WizzleAnimation.h"

#include "base/Numbers.h"
#include "glimmet/elements/GlimElementContainer.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"

namespace {

void applyFrame(const WizzleAnimationFrame& frame, GlimElement& element) {
    element.setScale(frame.ScaleX, frame.ScaleY);
    element.setRotation(element.rotation() + frame.Rotation);
    element.setPosition(element.x() + frame.PositionX, element.y() + frame.PositionY);
    element.setSkewX(element.skewX() + frame.SkewX);
    element.setSkewY(element.skewY() + frame.SkewY);
    if (frame.Alpha) element.setAlpha(*frame.Alpha);
}

} // namespace

WizzleAnimationDef::WizzleAnimationDef(const Ref<clips::MovieClip>& clip, std::string_view animName) {
    const clips::Motion* motion = clip->motion(animName);
    if (!motion) {
        throw std::invalid_argument("Couldn't find animation " + std::string(animName) + " on movieclip " +
                                    clip->toString());
    }
    const clips::Pose* previous = nullptr;
    for (const auto& [pose, hasAlpha] : *motion) {
        // The first pose is compared with itself and so changes nothing: x values 10, 14, 13
        // become 0, 4, -1. A further pass therefore goes on from where the last one ended, here 3
        // further right.
        const clips::Pose& from = previous ? *previous : pose;
        _frames.push_back({.PositionX = pose.x - from.x,
                           .PositionY = pose.y - from.y,
                           .Rotation = pose.rotation - from.rotation,
                           .SkewX = toRadians(pose.skewX - from.skewX),
                           .SkewY = toRadians(pose.skewY - from.skewY),
                           .ScaleX = pose.scaleX,
                           .ScaleY = pose.scaleY,
                           .Alpha = hasAlpha ? std::optional(pose.alpha) : std::nullopt});
        previous = &pose;
    }
}

const WizzleAnimationFrame* WizzleAnimationDef::getFrameInfo(int index) const {
    return index >= 0 && index < frames() ? &_frames[index] : nullptr;
}

void WizzleAnimation::addAnimation(const Ref<GlimElementContainer>& container,
                                   const Ref<WizzleAnimationDef>& definition) {
    if (!container) throw std::invalid_argument("GlimElementContainer is null.");
    if (!definition) throw std::invalid_argument("WizzleAnimationDef is null.");
    _tracks.push_back({container, definition});
    // A pass lasts as long as the longest definition. With 10 and 25 frames it takes 25 steps, and
    // the shorter track gets no frame, and no change, after its tenth.
    _numFrames = std::max(_numFrames, definition->frames());
}

void WizzleAnimation::start() {
    constexpr int UNTIL_CANCELLED = 0;
    TimeMan::callAfter({this, &WizzleAnimation::step}, FRAME_TIME, UNTIL_CANCELLED);
}

void WizzleAnimation::cleanup() {
    _tracks.clear();
    _onLoop = {};
    _onComplete = {};
}

void WizzleAnimation::step() {
    for (const auto& [container, definition] : _tracks) {
        const WizzleAnimationFrame* frame = definition->getFrameInfo(_frameIndex);
        // The container is held weakly, and a track whose container is gone is skipped.
        if (frame && container) applyFrame(*frame, *container.get());
    }
    if (++_frameIndex >= _numFrames) endPass();
}

void WizzleAnimation::endPass() {
    // Starting from 3, the count falls to 2, 1 and 0, which ends the third pass. Zero is not
    // lowered and ends the first pass; a negative count never reaches zero.
    if (_loops > 0) --_loops;
    if (_loops != 0) {
        _frameIndex = 0;
        return _onLoop();
    }
    if (_onComplete) TimeMan::callAfterNextFrame(_onComplete);
    // Comes last, because the scheduler may hold the last reference to this animation.
    TimeMan::cancelCall({this, &WizzleAnimation::step});
}
