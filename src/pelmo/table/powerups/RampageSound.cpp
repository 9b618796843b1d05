// The music of the gopher's rampage, and the drone of his machine.
#include "pelmo/table/powerups/RampageSound.h"

#include "pelmo/assets/PauseableSoundEffect.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/TimerDisplay.h"
#include "platform/Timer.h"

namespace {

// Milliseconds.
constexpr double CHECK_INTERVAL = 1000;

} // namespace

void RampageSound::playMusic() {
    if (_music) return;
    SoundEffects::stopSoundsOf(SoundEffects::RarezuZereravMusic);
    // Takes up the saved position and clears it: paused at 42, the music resumes at 42, and the
    // next pause saves a new one.
    _music = SoundEffects::play(SoundEffects::RarezuZereravMusic, 1, 0, std::exchange(_musicPosition, 0));
}

void RampageSound::pauseMusic() {
    if (!_music) return;
    _musicPosition = _music->position();
    SoundEffects::stop(std::exchange(_music, {}));
}

void RampageSound::stopMusic() {
    pauseMusic();
    // Has to follow pauseMusic(), which has just saved the position.
    _musicPosition = 0;
}

void RampageSound::loop(std::string_view id) {
    if (id == _loopID) return;
    // Stops the former sound and its timer, and must come before the new ID is stored, because it
    // clears _loopID.
    endLoop();
    _loopID = id;
    _loop = SoundEffects::play(_loopID, 1, 0, 0, true);
    _timer = platform::Timer::every(CHECK_INTERVAL, {this, &RampageSound::followClock});
}

void RampageSound::endLoop() {
    _loopID.clear();
    SoundEffects::stop(std::exchange(_loop, {}));
    if (_timer) _timer->stop();
}

// Checks once a second, so the drone may run on for up to a second into a pause. _loopID is kept,
// and the sound starts again from its beginning when the clock runs.
void RampageSound::followClock() {
    if (!GameBoard::Singleton || GameBoard::Singleton->TimeKeeper->isPaused()) {
        SoundEffects::stop(std::exchange(_loop, {}));
    } else if (!_loop) {
        _loop = SoundEffects::play(_loopID, 1, 0, 0, true);
    }
}
