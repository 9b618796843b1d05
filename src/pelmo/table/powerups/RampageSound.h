// The music of the gopher's rampage, and the drone of his machine.
#pragma once

#include "base/Ref.h"

#include <string>

class PauseableSoundEffect;
namespace platform {
class Timer;
}

class RampageSound : public RefCounted {
public:
    // Carries on from a pause; music that is playing is left alone.
    void playMusic();
    void pauseMusic();
    void stopMusic();

    // Takes the place of the loop before it, and is silent while the hole's clock is paused.
    void loop(std::string_view id);
    void endLoop();

private:
    void followClock();

    Ref<PauseableSoundEffect> _music;
    // Milliseconds.
    double _musicPosition = 0;
    std::string _loopID;
    Ref<PauseableSoundEffect> _loop;
    WeakRef<platform::Timer> _timer;
};
