// Loads, starts and unloads the creatures of the course that the map shows.
#include "pelmo/map/creatures/MapAnimationManager.h"

#include "base/Log.h"

void MapAnimationManager::loadMap(const std::string& mapType, int course) {
    notYetBuilt("MapAnimationManager::loadMap");
    _mapType = mapType;
    _course = course;
    _loaded = true;
}

void MapAnimationManager::unloadMap() {
    _loaded = false;
}

void MapAnimationManager::onShow() {
    notYetBuilt("MapAnimationManager::onShow");
}
