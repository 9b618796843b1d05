// The sails of the holland windmill, which now and then catch the wind: one turn, two, or half of one.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

class HollandWindmill : public MapAnimation {
public:
    // Seconds.
    static constexpr double FIRST_WAIT = 5;
    static constexpr double REST = 3;

    explicit HollandWindmill(MapAnimationGroup& group);

    bool turning() const { return _turn != nullptr; }
    // The first gust comes a wait later; starting again puts it off.
    void start() override;
    void cleanup() override;

private:
    void checkForAction();
    void finishAnimation();

    WeakRef<MapAnimationGroup> _group;
    Ref<Animation> _still;
    Ref<Animation> _turn;
};
