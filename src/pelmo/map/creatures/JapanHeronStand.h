// A heron that wades in one of the japan map's pools, looks about now and then, and sends out rings as it shifts.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

class JapanHeronStand : public MapAnimation {
public:
    // One of six pools. Both of its habits begin at once: it needs no start.
    JapanHeronStand(int version, MapAnimationGroup& group);

    bool looking() const;
    bool rippling() const;
    void cleanup() override;

private:
    void place(const Ref<GlimElement>& element, const std::string& place, MapAnimationGroup& group) const;
    void scheduleCheck();
    void checkForAction();
    void look();
    void scheduleRipple();
    void ripple();
    void rippleStop();

    Ref<Animation> _look;
    Ref<Animation> _ripple;
};
