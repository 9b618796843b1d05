/*
 * Swings an object along a line about its resting place for a set time, then puts it back. The
 * registry, keyed by object address, keeps each shake that `shake` starts alive and allows one per
 * object. Frames add up time and displace the object by a sine; running out of time, a newer shake
 * and reset all end in onDone, which acts once.
 */
#include "pelmo/effects/Shake.h"

#include "base/Immortal.h"
#include "pelmo/effects/Elapsed.h"
#include "zeph/TimeMan.h"

#include <cmath>
#include <map>
#include <numbers>

using Property = EaseTarget::Property;

namespace {

constexpr double HALF_SWING_TIME = 0.025;

struct Registry {
    std::map<const RefCounted*, Ref<Shake>> Shaking;
};

auto& shaking() {
    return immortal<Registry>().Shaking;
}

} // namespace

Ref<Shake> Shake::shake(const EaseTarget& obj, double shakeAngle, double shakeDist, double shakeTime,
                        const Callback<>& onComplete) {
    const RefCounted* key = obj.object().get();
    // Must come before the new shake is made: onDone returns the object to rest, and the
    // constructor takes the position it finds as the resting place. Otherwise repeated shakes
    // would make the object drift.
    if (const auto earlier = shaking().extract(key)) earlier.mapped()->onDone();
    return shaking()[key] = make<Shake>(obj, shakeAngle, std::trunc(shakeDist), shakeTime, onComplete);
}

void Shake::reset() {
    // The map is emptied first, so a completion that starts a new shake does not alter the map
    // being walked.
    for (const auto& [object, running] : std::exchange(shaking(), {})) running->onDone();
}

Shake::Shake(const EaseTarget& obj, double shakeAngle, double shakeDist, double shakeTime, const Callback<>& onComplete)
    : _obj(obj)
    , _rest{obj.get(Property::X), obj.get(Property::Y)}
    , _direction(Point::polar(1, shakeAngle))
    , _distance(shakeDist)
    , _duration(shakeTime)
    , _onComplete(onComplete.retained()) {
    _frames = TimeMan::frameListen({this, &Shake::onFrameUpdate});
}

void Shake::onDone() {
    if (std::exchange(_done, true)) return;
    const Ref<Shake> self = this;
    _frames.reset();
    displace(0);
    const auto entry = shaking().find(_obj.object().get());
    // A shake made directly is not registered, and must not remove another's entry.
    if (entry != shaking().end() && entry->second == self) shaking().erase(entry);
    _onComplete.callOnce();
}

void Shake::onFrameUpdate(const UpdateEvent& event) {
    _time += event.UpdateIdealDelta;
    if (hasElapsed(_time, _duration)) return onDone();
    // A whole number of half swings brings the sine back to zero at the end. A duration of 0.1
    // holds 4, and at 0.0125 the offset is sin(pi / 2), the full distance.
    const double halfSwings = std::floor(_duration / HALF_SWING_TIME);
    displace(std::sin(std::numbers::pi * halfSwings * _time / _duration) * _distance);
}

void Shake::displace(double offset) const {
    const Point position = _rest + _direction * offset;
    _obj.set(Property::X, position.x);
    _obj.set(Property::Y, position.y);
}
