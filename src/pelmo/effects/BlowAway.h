// Blows an element off the screen like a leaf, and removes it.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Subscription.h"

class GlimElement;
class UpdateEvent;

class BlowAway : public RefCounted {
public:
    // It crosses the screen's width in `time` seconds.
    static Ref<BlowAway> blowAway(const Ref<GlimElement>& obj, double time, bool travelRight = false);

    BlowAway(const Ref<GlimElement>& obj, double time, bool travelRight);

    Ref<GlimElement> Obj;
    double Time;

private:
    void onFrameUpdate(const UpdateEvent& event);

    double _elapsed = 0;
    Point _velocity;
    double _flutterPeriod;
    double _spinRate;
    Subscription _frames;
};
