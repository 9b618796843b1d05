// The ready-made tweens of GenericEaser.
#include "zeph/easing/GenericEaser.h"

using Property = EaseTarget::Property;

namespace {

// The four steps match the four values that bounceFrom() and wiggle() supply: a time of 0.4 gives
// 0.1 each. A change in the count has to be made in all three.
std::vector<double> quarters(double time) {
    return std::vector<double>(4, time / 4);
}

std::vector<double> bounceFrom(double scale, double factor) {
    // The swing is relative to the scale, so a mirrored target keeps its sign. A scale of 2 with a
    // factor of 1.1 has a growth of 0.2 and goes through 2.2, 2.05 and 2.1 back to 2.
    const double growth = scale * factor - scale;
    return {scale * factor, scale + growth / 4, scale + growth / 2, scale};
}

} // namespace

Ref<GenericEaser> GenericEaser::ease(const EaseTarget& target, double time, IEaser easer, const Callback<>& onDone,
                                     bool remove) {
    // The result may be dropped by the caller, as the scheduler holds the tween while it runs.
    return make<GenericEaser>(target, time, easer, onDone, remove);
}

Ref<GenericEaser> GenericEaser::translateTo(const EaseTarget& target, double toX, double toY, double time, IEaser easer,
                                            const Callback<>& onDone, bool remove) {
    // The start is the position at the time of the call; later moves by others are overwritten at
    // the next tick.
    return translate(target, target.get(Property::X), target.get(Property::Y), toX, toY, time, easer, onDone, remove);
}

Ref<GenericEaser> GenericEaser::translate(const EaseTarget& target, double fromX, double fromY, double toX, double toY,
                                          double time, IEaser easer, const Callback<>& onDone, bool remove) {
    // Each addProp() returns the same tween, so both axes share one clock and one callback. The
    // target jumps to the `from` point at once.
    return ease(target, time, easer, onDone, remove)->addProp("x", fromX, toX)->addProp("y", fromY, toY);
}

Ref<GenericEaser> GenericEaser::fadeIn(const EaseTarget& target, double time, double alpha, const Callback<>& onDone) {
    // The target turns invisible at once, whatever its alpha was before.
    return ease(target, time, LINEAR, onDone)->addProp("alpha", 0, alpha);
}

Ref<GenericEaser> GenericEaser::fadeOut(const EaseTarget& target, double time, const Callback<>& onDone, bool remove) {
    // Starting from the current alpha avoids a flash on a target that is already half faded. The
    // fade takes the full time even so.
    return ease(target, time, LINEAR, onDone, remove)->addProp("alpha", target.get(Property::Alpha), 0);
}

Ref<GenericEaser> GenericEaser::scaleTo(const EaseTarget& target, double toScaleX, double toScaleY, double time,
                                        IEaser easer, const Callback<>& onDone, bool remove) {
    return ease(target, time, easer, onDone, remove)
        ->addProp("scaleX", target.get(Property::ScaleX), toScaleX)
        ->addProp("scaleY", target.get(Property::ScaleY), toScaleY);
}

Ref<GenericEaser> GenericEaser::rotateTo(const EaseTarget& target, double toRotation, double time, IEaser easer,
                                         const Callback<>& onDone, bool remove) {
    // The plain difference is used, with no search for the shorter way: from 170 to -170 the
    // target turns back through 0. addRotation() is the one that would turn 20 instead.
    return ease(target, time, easer, onDone, remove)->addProp("rotation", target.get(Property::Rotation), toRotation);
}

Ref<GenericEaserStepProp> GenericEaser::stepProp(const EaseTarget& target, std::string_view prop,
                                                 std::vector<double> stepVals, std::vector<double> stepTimes,
                                                 IEaser easer, const Callback<>& onDone) {
    return make<GenericEaserStepProp>(target, prop, std::move(stepVals), std::move(stepTimes), easer, onDone);
}

Ref<GenericEaserStepProp> GenericEaser::scaleBounce(const EaseTarget& target, double toScale, double time,
                                                    const Callback<>& onDone) {
    // Adding the second track restarts the chain, so both axes begin step 0 together. No tick has
    // passed in between, so scaleY has not moved yet.
    return stepProp(target, "scaleY", bounceFrom(target.get(Property::ScaleY), toScale), quarters(time), LINEAR, onDone)
        ->addStepProp("scaleX", bounceFrom(target.get(Property::ScaleX), toScale));
}

Ref<GenericEaserStepProp> GenericEaser::wiggle(const EaseTarget& target, double angle, double time,
                                               const Callback<>& onDone) {
    // The rotation at the time of the call counts as the rest position, and the last step returns
    // to it. From 0 with an angle of 12 the steps go to 12, -6, 3 and 0.
    const double rest = target.get(Property::Rotation);
    return stepProp(target, "rotation", {rest + angle, rest - angle / 2, rest + angle / 4, rest}, quarters(time),
                    ACCELDEACCEL, onDone);
}
