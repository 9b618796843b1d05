// What the hole settings need to know of layouts and difficulty.
#pragma once

#include "pelmo/core/ports/Port.h"

class HoleRules : public Port<HoleRules> {
public:
    // Whether the layout's file is there and can be read. Must not log a miss: random ids are tried.
    virtual bool hasLayout(int /*layoutId*/) { return true; }
    // Whether the player has failed the hole so often that it is eased.
    virtual bool shouldDynamicallyTuneHole(int /*holeid*/) { return false; }
    // The percentage points that easing adds to each chance of a power-up.
    virtual double getDynamicDifficultyPowerupChanceIncrease(int /*holeid*/) { return 0; }
};
