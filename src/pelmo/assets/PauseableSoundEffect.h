// One playing sound that can be stopped, paused, resumed and faded.
#pragma once

#include "base/EventDispatcher.h"
#include "base/Subscription.h"

#include <memory>

namespace platform {
class Sound;
class SoundChannel;
class Timer;
} // namespace platform

class UpdateEvent;

struct SoundTransform {
    double volume = 1;
    double pan = 0;
};

// Times are in milliseconds, except the length of a fade.
class PauseableSoundEffect : public EventDispatcher {
public:
    // The last pass has ended by itself.
    static constexpr char Complete[] = "soundComplete";
    // The effect was stopped or has faded out.
    static constexpr char Stopped[] = "soundStopped";

    // Effects may share a transform; each pass reads it afresh.
    using Transform = std::shared_ptr<SoundTransform>;

    PauseableSoundEffect(Ref<platform::Sound> sound, Transform transform, bool repeats = false);

    // Starts at the pause position. Returns this effect, or an empty Ref when there is no free channel.
    Ref<PauseableSoundEffect> play(int passes = 1);
    void stop();
    void pause();
    // Makes this pass the last, and stops once the volume has fallen to nothing.
    void fadeOut(double seconds = 0.5);

    const Ref<platform::Sound>& sound() const { return _sound; }
    const Transform& transform() const { return _transform; }
    void setTransform(Transform transform);
    void setPausePosition(double position) { _pausePosition = position; }

    bool isPaused() const { return _paused; }
    // 0 unless playing.
    double position() const;
    double remainingForLoop() const;
    double remainingTotal() const;

    bool repeating;
    // Passes still to come after the current one.
    int loopsLeft = 0;

private:
    void applyTransform();
    void awaitRepeat();
    void onRepeat();
    void onPassEnded();
    void fade(const UpdateEvent& frame);
    void releaseChannel();
    void finish(std::string_view event);

    Ref<platform::Sound> _sound;
    Transform _transform;
    Ref<platform::SoundChannel> _channel;
    // A repeating channel loops by itself, with no gap, so this marks where its passes end.
    Ref<platform::Timer> _repeatTimer;
    double _pausePosition = 0;
    double _fadePerSecond = 0;
    bool _paused = false;
    Subscription _frames;
};
