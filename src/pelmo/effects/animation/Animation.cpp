/*
 * Plays recorded frames by counting them and sending each part to the current one. Parts are added
 * first and Finalize shows frame 1; Play then registers the animation with the AnimationManager.
 * Each advanceFrame moves on by one, places the parts and runs that frame's callbacks. Past the
 * last frame it either wraps round or pauses and leaves the completion to the manager.
 */
#include "pelmo/effects/animation/Animation.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/effects/animation/AnimationManager.h"
#include "zeph/console/Console.h"

#include <algorithm>

void Animation::Finalize() {
    _finalized = true;
    for (const auto& part : _animationElements) {
        part->goToFrame(1);
        if (part->isInitialized()) continue;
        Console::error(toString() + "could not find element with instance name " + part->getInstanceName() + ".");
        Console::error("");
    }
}

void Animation::Play(const Callback<>& onPlay) {
    if (std::exchange(_playing, true)) return;
    AnimationManager::instance().registerAnimation(this);
    onPlay();
}

void Animation::Pause() {
    if (std::exchange(_playing, false)) AnimationManager::instance().unRegisterAnimation(this);
}

void Animation::Stop() {
    // Pausing gives up the manager's hold, which may be the last one, and Complete still has to
    // run.
    const Ref<Animation> self = this;
    Pause();
    Complete();
}

void Animation::Reset() {
    _currentFrame = 0;
    // Does nothing while paused; the rewound count then takes effect at the first advance after
    // Play.
    advanceFrame();
}

void Animation::Complete() {
    const Ref<Animation> self = this;
    _onComplete.callOnce();
    _onComplete = {};
}

void Animation::Cleanup() {
    const Ref<Animation> self = this;
    Pause();
    removeChildren();
    _animationElements.clear();
    _frameCallbacks.clear();
    // An animation past its last frame may be waiting there to complete, and must not do so once
    // cleaned up.
    AnimationManager::instance().removeFromCompletion(this);
}

void Animation::advanceFrame() {
    if (!_playing) return;
    const Ref<Animation> self = this;
    // With 10 frames, the next advance after frame 10 counts 11: a loop shows frame 1 in the same
    // step, otherwise frame 10 stays in view.
    if (++_currentFrame > _numFrames) {
        if (!_loop) {
            Pause();
            return AnimationManager::instance().completeOnNextFrame(this);
        }
        _currentFrame = 1;
    }
    for (const auto& part : _animationElements) part->goToFrame(_currentFrame);

    const auto due = _frameCallbacks.find(_currentFrame);
    if (due == _frameCallbacks.end()) return;
    // A callback may change the list, or clean the animation up.
    for (const Callback<>& callback : std::vector(due->second)) callback();
}

void Animation::SetFramesPerSecond(double frames) {
    if (1 / frames == _frameRate) return;
    const Ref<Animation> self = this;
    // Leaves under the old frame time and joins under the new one, since the manager must find the
    // animation where it was registered.
    if (_playing) AnimationManager::instance().unRegisterAnimation(this);
    _frameRate = 1 / frames;
    if (_playing) AnimationManager::instance().registerAnimation(this);
}

void Animation::CallFunctionAtFrame(Callback<> function, int frame) {
    _frameCallbacks[frame].push_back(std::move(function));
}

bool Animation::RemoveCallbackAtFrame(const Callback<>& function, int frame) {
    auto& callbacks = _frameCallbacks[frame];
    const auto found = std::find(callbacks.begin(), callbacks.end(), function);
    if (found == callbacks.end()) return false;
    // Removes one entry only, so a function added twice for a frame still runs once.
    callbacks.erase(found);
    return true;
}

Ref<GlimImage> Animation::getImageForElement(std::string_view instanceName) const {
    for (const auto& part : _animationElements) {
        if (part->isInitialized() && part->getInstanceName() == instanceName) return part->getElement().as<GlimImage>();
    }
    return nullptr;
}
