// The discard that a rough card costs: it swings out like a boomerang and mows the rough on its way back.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Subscription.h"

class BezierTranslate;
class GameCard;
class GlimEmitter;
class UpdateEvent;

// Starts when it is made, on the board in play.
class RoughFlight : public RefCounted {
public:
    RoughFlight(const Ref<GameCard>& thrown, const Ref<GameCard>& rough);

private:
    void onFrameUpdate(const UpdateEvent& event);
    void mow();
    bool isOutOfSight() const;
    void stop();

    Ref<GameCard> _thrown;
    Ref<GameCard> _rough;
    // The edge of the screen that it swings out to: -1 left, 1 right.
    int _side;
    double _time = 0;
    WeakRef<BezierTranslate> _path;
    Ref<GlimEmitter> _clippings;
    Subscription _frames;
};
