// Loads, starts and unloads the creatures of the course that the map shows.
#pragma once

#include "pelmo/map/MapLayers.h"

#include <string>

class MapAnimationManager : public RefCounted {
public:
    explicit MapAnimationManager(MapLayers layers)
        : _layers(std::move(layers)) {}

    bool isLoaded() const { return _loaded; }
    bool isLoadedForCourse(const std::string& mapType, int course) const {
        return _loaded && mapType == _mapType && course == _course;
    }
    // Does not start them.
    void loadMap(const std::string& mapType, int course);
    void unloadMap();
    // Starts what is loaded, once.
    void onShow();

private:
    MapLayers _layers;
    std::string _mapType;
    int _course = 0;
    bool _loaded = false;
};
