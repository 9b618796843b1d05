/*
 * Gives an element a random drift, flutter and spin, applies them frame by frame, and takes it off
 * its parent when the time is up.
 */
#include "pelmo/effects/BlowAway.h"

#include "glimmet/elements/GlimElement.h"
#include "pelmo/effects/Elapsed.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

#include <cmath>
#include <numbers>

namespace {
// Up or down, as a share of the speed.
constexpr double MAX_DRIFT = 0.3;
constexpr double MAX_SPIN_RATE = 180;
} // namespace

Ref<BlowAway> BlowAway::blowAway(const Ref<GlimElement>& obj, double time, bool travelRight) {
    return make<BlowAway>(obj, time, travelRight);
}

BlowAway::BlowAway(const Ref<GlimElement>& obj, double time, bool travelRight)
    : Obj(obj)
    , Time(time) {
    // The sign is turned again in _velocity: for a width of 1000 and 2 seconds, x moves by about
    // -501 a second, or +501 with travelRight.
    const double speed = (AppBase::ScreenWidth / time + Util::randRange(1, 1.6)) * (travelRight ? -1 : 1);
    _velocity = {-speed, speed * Util::randSpread(MAX_DRIFT)};
    _flutterPeriod = Util::randRange(0.2, 0.4);
    _spinRate = Util::randSpread(MAX_SPIN_RATE);
    _frames = TimeMan::frameListen({this, &BlowAway::onFrameUpdate});
}

void BlowAway::onFrameUpdate(const UpdateEvent& event) {
    const double step = event.UpdateIdealDelta;
    _elapsed += step;
    if (hasElapsed(_elapsed, Time)) {
        _frames.reset();
        Obj->removeFromParent();
        return;
    }
    // Swings between 0 and 1. With a period of 0.2 it is 0.5 after 0.1 seconds, 1 after 0.2 and 0
    // again after 0.4.
    Obj->setScaleX((1 - std::cos(std::numbers::pi * _elapsed / _flutterPeriod)) / 2);
    Obj->setRotation(Obj->rotation() + _spinRate * step);
    Obj->setPosition(Obj->position() + _velocity * step);
}
