// Tells the hole settings about layouts and difficulty.
#pragma once

#include "pelmo/core/ports/HoleRules.h"
#include "pelmo/model/courses/DynamicDifficulty.h"
#include "pelmo/model/courses/HoleLayouts.h"

// Passes the questions of the hole settings on to the layout store and to DynamicDifficulty, and
// keeps no state of its own.
class HoleRulesPort : public HoleRules {
public:
    // Loads the whole layout and caches it on success, so a first call can cost a file read.
    bool hasLayout(int layoutId) override { return static_cast<bool>(HoleLayoutsMobile::getTableau(layoutId)); }

    bool shouldDynamicallyTuneHole(int holeid) override { return DynamicDifficulty::shouldDynamicallyTuneHole(holeid); }
    double getDynamicDifficultyPowerupChanceIncrease(int holeid) override {
        return DynamicDifficulty::getDynamicDifficultyPowerupChanceIncrease(holeid);
    }
};
