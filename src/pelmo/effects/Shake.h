// Jiggles an object about its position, and puts it back.
#pragma once

#include "base/Callback.h"
#include "base/Geometry.h"
#include "base/Subscription.h"
#include "zeph/easing/EaseTarget.h"

class UpdateEvent;

class Shake : public RefCounted {
public:
    // Ends the object's earlier shake first. The angle is in radians; the distance is cut to whole units.
    static Ref<Shake> shake(const EaseTarget& obj, double shakeAngle = 0, double shakeDist = 4, double shakeTime = 0.1,
                            const Callback<>& onComplete = {});
    // Ends every shake that `shake` started.
    static void reset();

    explicit Shake(const EaseTarget& obj, double shakeAngle = 0, double shakeDist = 4, double shakeTime = 0.1,
                   const Callback<>& onComplete = {});

    // Ends the shake now.
    void onDone();
    bool isDone() const { return _done; }

private:
    void onFrameUpdate(const UpdateEvent& event);
    void displace(double offset) const;

    EaseTarget _obj;
    Point _rest;
    Point _direction;
    double _distance;
    double _duration;
    Callback<> _onComplete;
    double _time = 0;
    bool _done = false;
    Subscription _frames;
};
