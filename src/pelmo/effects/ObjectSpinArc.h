// Throws any element on a spinning arc.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "base/Subscription.h"

class GlimElement;
class GlimElementContainer;
class UpdateEvent;

class ObjectSpinArc : public RefCounted {
public:
    // Seconds, units a second squared, degrees a second.
    static constexpr double ARC_TIME = 0.6;
    static constexpr double GRAVITY = 2290;
    static constexpr double SPIN_RATE = 2160;

    // Where a thing thrown from `start` is after `time`; at ARC_TIME it is at `destination`.
    static Point pointOnArc(Point start, Point destination, double time);

    // A negative alpha leaves the opacity alone. The element arrives still attached, and turned any way.
    static Ref<ObjectSpinArc> arcTo(const Ref<GlimElement>& object, double destX, double destY, double destScaleX,
                                    double destScaleY, double destAlpha = -1, const Callback<>& callback = {});
    // Moves the children to the stage's UI layer and throws them, the topmost first; each is removed on arrival.
    static void spinArcChildrenTo(const Ref<GlimElementContainer>& itemContainer, double destX, double destY,
                                  double destScaleX = 1, double destScaleY = 1, double destAlpha = 1,
                                  const Callback<>& onComplete = {}, double staggerTime = 0, bool burst = false);

    ObjectSpinArc(const Ref<GlimElement>& object, double destX, double destY, double destScaleX, double destScaleY,
                  double destAlpha = -1, const Callback<>& callback = {});

    void setSpinRate(double degreesPerSecond) { _spinRate = degreesPerSecond; }

private:
    struct Pose {
        Point position;
        Point scale;
        double alpha;
    };

    void onFrameUpdate(const UpdateEvent& event);

    Ref<GlimElement> _object;
    Pose _start;
    Pose _end;
    Callback<> _callback;
    double _spinRate = SPIN_RATE;
    double _time = 0;
    Subscription _frames;
};
