// One playing sound that can be stopped, paused, resumed and faded.
#include "pelmo/assets/PauseableSoundEffect.h"

#include "platform/Audio.h"
#include "platform/Timer.h"
#include "zeph/TimeMan.h"

#include <limits>

PauseableSoundEffect::PauseableSoundEffect(Ref<platform::Sound> sound, Transform transform, bool repeats)
    : repeating(repeats)
    , _sound(std::move(sound))
    , _transform(std::move(transform)) {}

Ref<PauseableSoundEffect> PauseableSoundEffect::play(int passes) {
    releaseChannel();
    _paused = false;
    loopsLeft = passes - 1;
    _channel = _sound->play(_pausePosition, repeating ? platform::Sound::FOREVER : 1, _transform->volume);
    if (!_channel) return {};

    applyTransform();
    if (repeating) {
        awaitRepeat();
    } else {
        _channel->keep(
            _channel->addEventListener(platform::SOUND_COMPLETE, {this, &PauseableSoundEffect::onPassEnded}));
    }
    return Ref<PauseableSoundEffect>(this);
}

void PauseableSoundEffect::stop() {
    finish(Stopped);
}

void PauseableSoundEffect::pause() {
    if (!_channel) return;
    _pausePosition = _channel->position();
    _paused = true;
    releaseChannel();
}

void PauseableSoundEffect::fadeOut(double seconds) {
    if (!_channel) return;
    if (seconds <= 0) return stop();
    repeating = false;
    loopsLeft = 0;
    _transform = std::make_shared<SoundTransform>(SoundTransform{_channel->volume(), _channel->pan()});
    _fadePerSecond = _transform->volume / seconds;
    _frames = TimeMan::frameListen({this, &PauseableSoundEffect::fade});
}

void PauseableSoundEffect::setTransform(Transform transform) {
    _transform = std::move(transform);
    applyTransform();
}

double PauseableSoundEffect::position() const {
    return _channel ? _channel->position() : 0;
}

double PauseableSoundEffect::remainingForLoop() const {
    return _channel ? _sound->length() - _channel->position() : 0;
}

double PauseableSoundEffect::remainingTotal() const {
    return repeating ? std::numeric_limits<double>::max() : loopsLeft * _sound->length() + remainingForLoop();
}

void PauseableSoundEffect::applyTransform() {
    if (!_channel) return;
    _channel->setVolume(_transform->volume);
    _channel->setPan(_transform->pan);
}

void PauseableSoundEffect::awaitRepeat() {
    _repeatTimer = platform::Timer::after(remainingForLoop(), {this, &PauseableSoundEffect::onRepeat});
}

void PauseableSoundEffect::onRepeat() {
    if (!repeating) return onPassEnded();
    applyTransform();
    awaitRepeat();
}

void PauseableSoundEffect::onPassEnded() {
    _pausePosition = 0;
    const bool goesOn = (repeating || loopsLeft > 0) && play(repeating ? 1 : loopsLeft);
    if (!goesOn) finish(Complete);
}

void PauseableSoundEffect::fade(const UpdateEvent& frame) {
    if (_paused) return;
    const double step = _fadePerSecond * frame.UpdateActualDelta;
    if (step >= _transform->volume) return stop();
    _transform->volume -= step;
    applyTransform();
}

void PauseableSoundEffect::releaseChannel() {
    if (const auto timer = std::exchange(_repeatTimer, {})) timer->stop();
    if (const auto channel = std::exchange(_channel, {})) channel->stop();
}

void PauseableSoundEffect::finish(std::string_view event) {
    // The fade or the timer may be all that keeps this effect alive.
    const Ref<PauseableSoundEffect> self(this);
    releaseChannel();
    _pausePosition = 0;
    _paused = false;
    _frames.reset();
    dispatchEvent(event);
}
