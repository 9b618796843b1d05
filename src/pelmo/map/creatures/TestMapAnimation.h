// Stands in for the creatures of a map type that has none: shows its name, playing and pausing by turns.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

class TestMapAnimation : public MapAnimation {
public:
    explicit TestMapAnimation(const std::string& mapType);

    void start() override;
    void cleanup() override;

private:
    void scheduleToggle();
    void toggle();

    Ref<Animation> _clip;
};
