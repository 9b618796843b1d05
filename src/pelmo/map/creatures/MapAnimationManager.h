// Loads, starts and unloads the creatures of the course that the map shows.
#pragma once

#include "pelmo/map/MapLayers.h"

#include <string>

class MapAnimationGroup;

class MapAnimationManager : public RefCounted {
public:
    explicit MapAnimationManager(MapLayers layers);
    ~MapAnimationManager() override;

    bool isLoaded() const { return static_cast<bool>(_group); }
    bool isLoadedForCourse(const std::string& mapType, int course) const;
    // Does not start them.
    void loadMap(const std::string& mapType, int course);
    void unloadMap();
    // Starts what is loaded, once.
    void onShow();

private:
    MapLayers _layers;
    Ref<MapAnimationGroup> _group;
    int _course = 0;
    bool _playing = false;
};
