// Falling water: the loops, spray and clouds that move over the falls painted on a region's map.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

// Flows from construction; nothing waits for `start`. A name that no region knows installs nothing.
class MapWaterfall : public MapAnimation {
public:
    // "forest1" and "forest2", "japan1" to "japan5", "tropical1" to "tropical4".
    MapWaterfall(const std::string& name, MapAnimationGroup& group);

    // The loops and cloud groups installed, bottom to top.
    int numPieces() const { return numChildren(); }

private:
    void addLoop(std::string_view clip, std::string_view place, MapAnimationGroup& group);
    // Puts a rising cloud on each part of the group's clip, every one a few frames on from the first.
    void addCloudGroup(std::string_view clip, std::string_view place, int startFrame, MapAnimationGroup& group);
};
