// The hiss and the seconds of a boost that burns down on a dialog.
#pragma once

#include "pelmo/assets/SoundEffects.h"
#include "platform/Timer.h"

class BurningFuse {
public:
    // Keeps the owner of `onSecond` alive until `stop`.
    void start(const Callback<>& onSecond) {
        stop();
        _timer = platform::Timer::every(TICK_MS, onSecond);
        _sound = SoundEffects::play(SoundEffects::Vave, 1, 0, 0, true);
    }

    void stop() {
        if (_timer) std::exchange(_timer, {})->stop();
        SoundEffects::stop(std::exchange(_sound, {}));
    }

private:
    static constexpr double TICK_MS = 1000;

    Ref<platform::Timer> _timer;
    Ref<PauseableSoundEffect> _sound;
};
