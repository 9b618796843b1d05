// The window of the skeeters hen coop, from which a hen now and then, or when tapped, pokes out her head.
#pragma once

#include "base/Subscription.h"
#include "pelmo/map/creatures/MapAnimation.h"

class SkeetersCoop : public MapAnimation {
public:
    // Whole seconds from one opening, or from the start, to the next.
    static constexpr int MIN_WAIT = 5;
    static constexpr int MAX_WAIT = 10;

    explicit SkeetersCoop(MapAnimationGroup& group);

    bool animating() const { return _animating; }
    // Schedules the first opening.
    void start() override;
    void cleanup() override;

private:
    void scheduleCheck();
    void open();
    void finishOpening();
    void onTap();

    Ref<Animation> _still;
    Ref<Animation> _window;
    bool _animating = false;
    Subscription _taps;
};
