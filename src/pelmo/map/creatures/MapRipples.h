// Rings that open one after another at random spots on still water.
#pragma once

#include "pelmo/map/creatures/MapAnimation.h"

#include <vector>

// Spreads from construction to cleanup, a new ring tried every tenth of a second. A spot holds one ring at a time, and
// so the field makes a ring for each spot at once and reuses them.
class MapRipples : public MapAnimation {
public:
    static constexpr double SPAWN_INTERVAL = 0.1;

    // The spots are the points of the region's route `NAME`, each ring scaled by `scale`.
    MapRipples(std::string_view name, double scale, MapAnimationGroup& group);

    // Rolls one spot, and starts a ring there unless one is already spreading from it.
    void spawnRipple();
    int numSpots() const { return static_cast<int>(_spots.size()); }
    int numInPlay() const { return static_cast<int>(_inPlay.size()); }
    void cleanup() override;

private:
    void startRing(int spot);

    double _scale;
    std::vector<Point> _spots;
    std::vector<int> _inPlay;
    std::vector<Ref<Animation>> _pool;
};

// The forest's five pools, numbered 1 to 5.
class ForestRipples : public MapRipples {
public:
    ForestRipples(MapAnimationGroup& group, int number);
};

// The emerald loch, whose rings lie flatter and smaller.
class EmeraldRipples : public MapRipples {
public:
    EmeraldRipples(MapAnimationGroup& group, int number);
};
