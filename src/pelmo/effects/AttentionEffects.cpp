// Three ways for an element to catch the eye: rocking, swelling and twitching.
#include "pelmo/effects/AttentionEffects.h"

#include "base/Numbers.h"
#include "platform/Random.h"
#include "zeph/events/UpdateEvent.h"

#include <cmath>

namespace {

constexpr double DANCE_TIME = 0.25;
constexpr double TIME_BETWEEN_DANCE = 0.1;
constexpr int ROTATIONS_PER_DIRECTION = 2;
constexpr double TIME_PER_PULSE = 0.15;

// From 0 up to 1 and back.
double wave(double fraction) {
    return std::sin(std::numbers::pi * fraction);
}

double randomBetween(double least, double most) {
    return std::lerp(least, most, platform::Random::next());
}

} // namespace

BeatEffect::BeatEffect(Ref<GlimElement> obj, double beatTime, double pauseTime, double time,
                       const Callback<>& onComplete)
    : EffectBase(std::move(obj), time, onComplete)
    , _beatTime(beatTime)
    , _pauseTime(pauseTime) {}

// While pausing, the element already stands in its rest pose, so a stop request ends the effect at
// once. During a beat the request waits until the beat's time is up.
void BeatEffect::onFrameUpdate(const UpdateEvent& event) {
    if (_pauseLeft > 0) {
        if (_triggerStop) return onDone();
        _pauseLeft -= event.UpdateIdealDelta;
    }
    if (_pauseLeft <= 0) {
        _runningTime += event.UpdateIdealDelta - std::exchange(_pauseLeft, 0);
        if (_runningTime >= _beatTime) {
            if (_triggerStop) return onDone();
            // What the last frame ran over is taken off the pause: a beat of 0.25 that ends at
            // 0.27 leaves 0.08 of a pause of 0.1. A result of zero or less means no pause, and the
            // next frame starts the new beat with the remainder.
            _pauseLeft = _pauseTime - (std::exchange(_runningTime, 0) - _beatTime);
            ++_beat;
        }
    }
    // Also runs during a pause, with time 0, which both poses turn into the starting look.
    pose(_beat, _runningTime);
}

Ref<Dance> Dance::dance(const Ref<GlimElement>& obj, double danceRot, double danceTime, const Callback<>& onComplete) {
    // The angle loses its fraction, so 7.9 rocks by 7 and anything below 1 does not rock.
    return start<Dance>(obj, onComplete, std::trunc(danceRot), danceTime);
}

Dance::Dance(const Ref<GlimElement>& obj, double danceRot, double danceTime, const Callback<>& onComplete)
    : BeatEffect(obj, DANCE_TIME, TIME_BETWEEN_DANCE, danceTime, onComplete)
    , _danceRot(danceRot)
    , _startRotation(obj ? obj->rotation() : 0) {}

void Dance::pose(int beat, double timeIntoBeat) {
    // Beats 0 and 1 subtract the angle, 2 and 3 add it, 4 and 5 subtract it again.
    const bool rotatingLeft = beat / ROTATIONS_PER_DIRECTION % 2 == 0;
    Obj->setRotation(_startRotation + (rotatingLeft ? -_danceRot : _danceRot) * wave(timeIntoBeat / DANCE_TIME));
}

Ref<Pulse> Pulse::pulse(const Ref<GlimElement>& obj, double pulseScale, double pulseTime, double maxTimeBetweenPulse,
                        int numPulsePerBeat, const Callback<>& onComplete) {
    return start<Pulse>(obj, onComplete, pulseScale, pulseTime, maxTimeBetweenPulse, numPulsePerBeat);
}

Pulse::Pulse(const Ref<GlimElement>& obj, double pulseScale, double pulseTime, double maxTimeBetweenPulse,
             int numPulsePerBeat, const Callback<>& onComplete)
    : BeatEffect(obj, numPulsePerBeat * TIME_PER_PULSE, maxTimeBetweenPulse, pulseTime, onComplete)
    , _pulseScale(pulseScale)
    , _startScaleX(obj ? obj->scaleX() : 1)
    , _startScaleY(obj ? obj->scaleY() : 1) {}

void Pulse::pose(int, double timeIntoBeat) {
    const double swell = wave(std::fmod(timeIntoBeat, TIME_PER_PULSE) / TIME_PER_PULSE);
    // The pulse scale is the absolute peak for both axes, not a factor: an element at 0.5 with a
    // pulse scale of 1.2 swells to 1.2, not 0.6.
    Obj->setScale(std::lerp(_startScaleX, _pulseScale, swell), std::lerp(_startScaleY, _pulseScale, swell));
}

Ref<Buzz> Buzz::buzz(const Ref<GlimElement>& obj, double buzzDist, double buzzTime, double maxTimeBetweenBuzz,
                     const Callback<>& onComplete) {
    return start<Buzz>(obj, onComplete, std::trunc(buzzDist), buzzTime, maxTimeBetweenBuzz);
}

Buzz::Buzz(const Ref<GlimElement>& obj, double buzzDist, double buzzTime, double maxTimeBetweenBuzz,
           const Callback<>& onComplete)
    : EffectBase(obj, buzzTime, onComplete)
    , _buzzDist(buzzDist)
    , _maxTimeBetweenBuzz(maxTimeBetweenBuzz)
    , _start(obj ? obj->position() : Point())
    , _timeUntilNextBuzz(pickWait()) {}

double Buzz::pickWait() const {
    return randomBetween(_maxTimeBetweenBuzz / 2, _maxTimeBetweenBuzz);
}

void Buzz::onFrameUpdate(const UpdateEvent& event) {
    _timeUntilNextBuzz -= event.UpdateIdealDelta;
    if (_timeUntilNextBuzz > 0) return;
    // Offsets count from the position at construction, so jumps don't add up, but any other
    // movement of the element is overwritten. It stays displaced until the next jump.
    Obj->setX(_start.x + randomBetween(-_buzzDist, _buzzDist));
    Obj->setY(_start.y + randomBetween(-_buzzDist, _buzzDist));
    _timeUntilNextBuzz = pickWait();
}
