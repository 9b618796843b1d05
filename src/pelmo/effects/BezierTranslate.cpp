/*
 * Moves an object along a quadratic or cubic curve by adding up frame times, easing the fraction
 * and setting x and y. Stopping keeps the time reached, so resume carries on from the same point.
 */
#include "pelmo/effects/BezierTranslate.h"

#include "pelmo/effects/Elapsed.h"
#include "zeph/TimeMan.h"

using Property = EaseTarget::Property;

BezierTranslate::BezierTranslate(const EaseTarget& object, Point a, Point b, Point c, std::optional<Point> d,
                                 double duration, IEaser easer, const Callback<>& onDone, bool directional)
    : _dispObj(object)
    , _a(a)
    , _b(b)
    , _c(c)
    , _d(d)
    , _duration(duration)
    , _easer(easer)
    , _onDone(onDone)
    , _directional(directional) {
    moveTo(a);
    resume();
}

void BezierTranslate::stop() {
    // Dropping the subscription may release the last other reference to this path.
    const Ref<BezierTranslate> self = this;
    _frames.reset();
    _heldOnDone = {};
}

void BezierTranslate::resume() {
    _heldOnDone = _onDone.retained();
    _frames = TimeMan::frameListen({this, &BezierTranslate::onFrameUpdate});
}

void BezierTranslate::onFrameUpdate(const UpdateEvent& event) {
    _time += event.UpdateIdealDelta;
    // Also catches a duration of 0, before it could be divided by. The end point is set outright,
    // whatever the easer gives for 1.
    if (hasElapsed(_time, _duration)) {
        moveTo(_d.value_or(_c));
        // Copied, because stop empties the field and the path itself may be gone afterwards.
        const Callback<> onDone = _heldOnDone;
        stop();
        onDone();
        return;
    }
    const Point point = pointAt(_easer.ease(_time / _duration));
    // Must come before moveTo, while X is still that of the last frame. It overwrites the object's
    // own horizontal scale.
    if (_directional) _dispObj.set(Property::ScaleX, point.x > _dispObj.get(Property::X) ? -1 : 1);
    moveTo(point);
}

Point BezierTranslate::pointAt(double fraction) const {
    const auto quadratic = [fraction](Point from, Point bend, Point to) {
        return Point::lerp(Point::lerp(from, bend, fraction), Point::lerp(bend, to, fraction), fraction);
    };
    const Point point = quadratic(_a, _b, _c);
    // A cubic is a blend of two quadratics over neighbouring points.
    return _d ? Point::lerp(point, quadratic(_b, _c, *_d), fraction) : point;
}

void BezierTranslate::moveTo(Point point) const {
    _dispObj.set(Property::X, point.x);
    _dispObj.set(Property::Y, point.y);
}
