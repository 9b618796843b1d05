// Brings numbered creatures onto the map at random times, never two of one number at once.
#pragma once

#include "base/Ref.h"
#include "pelmo/map/creatures/MapLayer.h"

#include <functional>
#include <set>

class MapAnimation;
class MapAnimationGroup;

struct SpawnRules {
    int minNumber = 1;
    int maxNumber = 1;
    MapLayer layer = MapLayer::Mid;
    // Whole seconds from one check to the next.
    int minWait = 1;
    int maxWait = 5;
    // Out of 20 checks.
    int spawnChance = 10;
    // Every check brings out every free number.
    bool debug = false;
};

// The creatures belong to the group: stopping the spawner leaves them as they are.
class MapAnimationSpawner : public RefCounted {
public:
    using Factory = std::function<Ref<MapAnimation>(int number, MapAnimationGroup& group)>;

    MapAnimationSpawner(MapAnimationGroup& group, Factory createMapAnimation, const SpawnRules& rules);

    // The first check comes one wait later.
    void start();
    void stop();
    // Also frees the numbers.
    void cleanup();

private:
    bool debugging() const;
    void scheduleCheck();
    void check();
    void spawnIfFree(int number);

    WeakRef<MapAnimationGroup> _group;
    Factory _createMapAnimation;
    SpawnRules _rules;
    bool _running = false;
    std::set<int> _numbersInPlay;
};
