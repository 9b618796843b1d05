// A container whose children are placed, frame by frame, by recorded matrices and opacities.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/effects/animation/AnimationElement.h"

#include <map>

// Frames count from 1, and none is ever skipped. While it plays, the AnimationManager keeps it alive: pause or clean
// up a looping animation that is no longer wanted. Its callbacks do not keep their owners alive.
class Animation : public GlimElementContainer {
public:
    // Seconds. Not quite 1/24, and so a group of its own.
    static constexpr double DEFAULT_FRAME_TIME = 0.04167;

    // Shows frame 1, and logs an error for each part that has no element.
    virtual void Finalize();
    bool getFinalized() const { return _finalized; }

    // Continues from the current frame. Does nothing, not even `onPlay`, while playing.
    virtual void Play(const Callback<>& onPlay = {});
    virtual void Pause();
    // Pauses, and completes at once.
    virtual void Stop();
    // Rewinds; a playing animation shows frame 1 at once.
    virtual void Reset();
    // The next advance shows that frame.
    virtual void GoToFrame(int frame) { _currentFrame = frame - 1; }
    // Calls the completion function, then forgets it and any that the call has set.
    virtual void Complete();
    // Ends the animation for good, without its completion.
    virtual void Cleanup();
    virtual void advanceFrame();
    bool isPlaying() const { return _playing; }
    int currentFrame() const { return _currentFrame; }

    virtual void SetFramesPerSecond(double frames);
    // The frame time, in seconds.
    double getFrameRate() const { return _frameRate; }
    virtual void SetRepeating(bool repeat) { _loop = repeat; }
    void SetOnComplete(Callback<> onComplete) { _onComplete = std::move(onComplete); }
    // Runs each time the frame is shown.
    void CallFunctionAtFrame(Callback<> function, int frame);
    bool RemoveCallbackAtFrame(const Callback<>& function, int frame);

    int GetNumberOfFrames() const { return _numFrames; }
    void SetNumberOfFrames(int frames) { _numFrames = frames; }
    // The caller adds the part's element as a child.
    void AddAnimationElement(Ref<AnimationElement> element) { _animationElements.push_back(std::move(element)); }
    // The backmost first.
    const AnimationElements& GetElements() const { return _animationElements; }
    // Empty unless the part is shown by an image.
    Ref<GlimImage> getImageForElement(std::string_view instanceName) const;

private:
    bool _playing = false;
    double _frameRate = DEFAULT_FRAME_TIME;
    int _currentFrame = 0;
    bool _loop = false;
    AnimationElements _animationElements;
    Callback<> _onComplete;
    int _numFrames = 0;
    bool _finalized = false;
    std::map<int, std::vector<Callback<>>> _frameCallbacks;
};
