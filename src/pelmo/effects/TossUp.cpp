/*
 * Eases an element's height and rotation in a single tween, whose end drops the tween and calls
 * the completion once.
 */
#include "pelmo/effects/TossUp.h"

#include "glimmet/elements/GlimElement.h"
#include "zeph/easing/GenericEaser.h"

namespace {
// One and a half turns: an element that starts at 10 degrees ends at 550, upside down from where
// it began.
constexpr double SPIN_DEGREES = 540;
}

Ref<TossUp> TossUp::tossUp(const Ref<GlimElement>& obj, double time, double destinationY,
                           const Callback<>& onComplete) {
    return make<TossUp>(obj, time, destinationY, onComplete);
}

TossUp::TossUp(const Ref<GlimElement>& obj, double time, double destinationY, const Callback<>& onComplete)
    : _onComplete(onComplete.retained()) {
    _tween = GenericEaser::ease(obj, time, GenericEaser::ACCELDEACCEL, {this, &TossUp::finish}, true)
                 ->addProp("y", obj->y(), destinationY)
                 ->addProp("rotation", obj->rotation(), obj->rotation() + SPIN_DEGREES);
}

void TossUp::stop() {
    // After finish the reference is empty, so a late stop does nothing.
    if (_tween) _tween->stop();
}

void TossUp::finish() {
    _tween.reset();
    _onComplete.callOnce();
}
