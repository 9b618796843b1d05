// Moves an object along a Bezier curve.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "base/Subscription.h"
#include "zeph/easing/Curves.h"
#include "zeph/easing/EaseTarget.h"

#include <optional>

class UpdateEvent;

// Starts when it is made, and is kept alive, with its object and the owner of its callback, while it runs:
//     make<BezierTranslate>(coin, from, bend, to, std::nullopt, 0.5, GenericEaser::SINE, done);
// An owner that stores its own path stores a WeakRef, or a Ref only while the path is stopped.
class BezierTranslate : public RefCounted {
public:
    // Quadratic without `d`. `directional` mirrors art that faces left while it moves right.
    BezierTranslate(const EaseTarget& object, Point a, Point b, Point c, std::optional<Point> d = {},
                    double duration = 1, IEaser easer = {}, const Callback<>& onDone = {}, bool directional = false);

    // Leaves the object where it is, and does not call back.
    void stop();
    void resume();
    // The new object carries on along the path from the next frame.
    void setObject(const EaseTarget& object) { _dispObj = object; }

private:
    void onFrameUpdate(const UpdateEvent& event);
    Point pointAt(double fraction) const;
    void moveTo(Point point) const;

    EaseTarget _dispObj;
    Point _a, _b, _c;
    std::optional<Point> _d;
    double _duration;
    IEaser _easer;
    Callback<> _onDone;
    // Keeps the owner of _onDone alive, while running only.
    Callback<> _heldOnDone;
    bool _directional;
    double _time = 0;
    Subscription _frames;
};
