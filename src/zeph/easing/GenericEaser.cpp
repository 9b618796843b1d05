// Tweens: properties of one target moving from start to end values along a curve.
#include "zeph/easing/GenericEaser.h"

#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <algorithm>
#include <cmath>

using Property = EaseTarget::Property;

// What the scheduler holds of a running tween. Keeping the callback's owner here, and not in the tween, lets an owner
// store its tweens without making a cycle, even when the scheduler drops its listeners wholesale.
class EaserRun : public RefCounted {
public:
    // Both arguments are stored as retained copies, so the run holds the tween behind `advance`
    // and the owner behind `onDone` for as long as it lives itself.
    EaserRun(const FrameListener& advance, const Callback<>& onDone)
        : _advance(advance.retained())
        , _onDone(onDone.retained()) {}

    void listen(bool realtime) { _frames = TimeMan::frameListen({this, &EaserRun::tick}, realtime); }
    void stop() { _frames.reset(); }

private:
    void tick(UpdateEvent& event) { _advance(event); }

    FrameListener _advance;
    Callback<> _onDone;
    Subscription _frames;
};

GenericEaser::GenericEaser(const EaseTarget& target, double time, IEaser easer, const Callback<>& onDone, bool remove,
                           bool realtime)
    : Time(time)
    , Remove(remove)
    , _target(target)
    , _easer(easer)
    , _onDone(onDone)
    , _timemanRealtime(realtime) {
    // The check stands before listen(), so a tween that throws was never handed to the scheduler.
    if (!target.object()) throw std::invalid_argument("Passed null object into easer");
    // The tween runs from here on, even with no property added; it then serves as a plain delay
    // that ends in the callback.
    listen();
}

Ref<GenericEaser> GenericEaser::addProp(std::string_view name, double start, double end) {
    setMotion(EaseTarget::propertyNamed(name), start, end);
    return this;
}

Ref<GenericEaser> GenericEaser::addProp(const Callback<double>& setter, double start, double end) {
    // An empty setter adds nothing, and the tween goes on with the motions it has.
    if (!setter) return this;
    std::erase_if(_motions, [&](const Motion& motion) { return motion.setter == setter; });
    _motions.push_back({{}, setter, start, end});
    setter(start);
    return this;
}

Ref<GenericEaser> GenericEaser::addRotation(double start, double end) {
    // The end is the start plus a signed turn, not `end` itself, so the two may differ by whole
    // turns. From 350 to 10, for instance, the turn is 20 forward and not 340 back.
    const double from = Util::normalizeAngle(start);
    return addProp("rotation", from, from + Util::angleBetween(end, start));
}

void GenericEaser::setMotion(Property property, double start, double end) {
    // A property has one motion at most, the latest. Motions with a setter are passed over,
    // because their `property` is just a default value that may equal a real one.
    std::erase_if(_motions, [&](const Motion& motion) { return !motion.setter && motion.property == property; });
    _motions.push_back({property, {}, start, end});
    _target.set(property, start);
}

// Listening stops before finished() runs, because finished() may start the tween again, as a step
// chain does; stopping afterwards would cancel that new run. In such a chain this call ends the
// current step, not the whole chain.
void GenericEaser::stop() {
    // The scheduler's run may hold the last references to this tween and to the callback's owner.
    // These two locals keep both alive until the method returns.
    const Ref<GenericEaser> self = this;
    const Callback<> onDone = _onDone.retained();
    stopListening();
    for (const Motion& motion : _motions) write(motion, Reset ? motion.start : motion.end);
    if (Remove) _target.removeFromParent();
    finished();
}

// The target stays on its parent even when `Remove` is set. With `callOnComplete`, a step chain
// moves on to its next step through finished().
void GenericEaser::terminate(bool callOnComplete) {
    const Ref<GenericEaser> self = this;
    const Callback<> onDone = _onDone.retained();
    stopListening();
    if (callOnComplete) finished();
}

// No value is written here; the properties move at the next tick. On a running tween, listen()
// takes up the same run again, so there is still just one.
void GenericEaser::restart() {
    _currTime = 0;
    listen();
}

// The time starts again from zero, not from the mirrored point. A tween from 0 to 100 that is
// reversed at 50 continues from 100 down to 0.
void GenericEaser::reverse() {
    for (Motion& motion : _motions) std::swap(motion.start, motion.end);
    restart();
}

// The scheduler no longer holds a paused tween, so whoever means to resume it needs a Ref of their
// own.
void GenericEaser::pause() {
    if (isUnfinished()) stopListening();
}

void GenericEaser::resume() {
    if (isUnfinished()) listen();
}

void GenericEaser::setTimemanRealtime(bool realtime) {
    // Between stopListening() and listen() the scheduler holds nothing, so these locals carry the
    // tween and the callback's owner across the gap.
    const Ref<GenericEaser> self = this;
    const Callback<> onDone = _onDone.retained();
    const bool runs = _currTime <= Time || Repeat;
    if (runs) stopListening();
    _timemanRealtime = realtime;
    if (runs) listen();
}

void GenericEaser::advance(const UpdateEvent& event) {
    // stop() may release the last reference to this tween, so nothing here touches a member after
    // it.
    if (!_target.isDisplayed()) return stop();
    _currTime += ActualTime ? event.UpdateActualDelta : event.UpdateIdealDelta;
    if (_currTime >= Time) {
        if (!Repeat) return stop();
        // A repeating tween of zero length keeps listening but writes nothing, since the remainder
        // and the division below would not give a number.
        if (!(Time > 0)) return;
        // The overshoot is carried into the next round: with a Time of 0.3, a clock at 0.32 goes
        // on from 0.02.
        _currTime = std::fmod(_currTime, Time);
    }
    // The time is below Time here, so the curve is never asked for its end; stop() writes the
    // exact end values. From 10 to 30, a progress of 0.25 gives 15.
    const double progress = _easer.ease(_currTime / Time);
    for (const Motion& motion : _motions) write(motion, (motion.end - motion.start) * progress + motion.start);
}

void GenericEaser::write(const Motion& motion, double value) const {
    if (motion.setter) return motion.setter(value);
    _target.set(motion.property, value);
}

void GenericEaser::listen() {
    // The run is created anew when the scheduler has let go of the last one. The local Ref is
    // needed because `_run` is weak and would not keep a new run alive until the scheduler takes
    // it.
    Ref<EaserRun> run = _run.lock();
    if (!run) run = make<EaserRun>(FrameListener(this, &GenericEaser::advance), _onDone);
    _run = run;
    run->listen(_timemanRealtime);
}

void GenericEaser::stopListening() {
    // The local Ref keeps the run alive while it drops its own subscription. With no run left
    // there is nothing to stop.
    if (const Ref<EaserRun> run = _run.lock()) run->stop();
}

GenericEaserStepProp::GenericEaserStepProp(const EaseTarget& target, std::string_view prop,
                                           std::vector<double> stepVals, std::vector<double> stepTimes, IEaser easer,
                                           const Callback<>& onDone, bool remove, bool tmrealtime)
    : GenericEaser(target, stepTimes.at(0), easer, onDone, false, tmrealtime)
    , _stepTimes(std::move(stepTimes))
    , _removeAfterLastStep(remove) {
    _tracks.push_back({EaseTarget::propertyNamed(prop), std::move(stepVals)});
    // With `_step` at 0 this starts the first step and does not call back.
    GenericEaserStepProp::finished();
}

Ref<GenericEaserStepProp> GenericEaserStepProp::addStepProp(std::string_view name, std::vector<double> stepVals,
                                                            bool reset) {
    // An empty name or list changes nothing, and the chain is not restarted either.
    if (name.empty() || stepVals.empty()) return this;
    // Without `reset` the track joins at the next step, with the value at that step's index. Of
    // two tracks for one property, the later one wins, as setMotion() replaces the earlier motion.
    _tracks.push_back({EaseTarget::propertyNamed(name), std::move(stepVals)});
    if (reset) {
        _step = 0;
        finished();
    }
    return this;
}

Ref<GenericEaser> GenericEaserStepProp::addProp(std::string_view name, double start, double end) {
    std::vector<double> values;
    // Step 0 goes from the current value to `start`, which is not written at once. Four steps
    // between 0 and 1 aim for 0, 1, 0, 1.
    for (size_t step = 0; step < _stepTimes.size(); ++step) values.push_back(step % 2 == 0 ? start : end);
    return addStepProp(name, std::move(values));
}

// Runs at the end of each step and starts the next one; `_step` is the index of the step about to
// start. With two step times, the constructor's call starts step 0, the next call step 1, and the
// third calls back.
void GenericEaserStepProp::finished() {
    if (_step >= _stepTimes.size()) {
        callOnDone();
        if (_removeAfterLastStep) target().removeFromParent();
        return;
    }
    Time = _stepTimes[_step];
    for (const auto& [property, values] : _tracks) {
        const double current = target().get(property);
        // A track with fewer values than there are steps holds its current value for the rest;
        // values beyond the last step are not used.
        setMotion(property, current, _step < values.size() ? values[_step] : current);
    }
    restart();
    ++_step;
}
