/*
 * Holds one group of creatures at a time and takes it through load, show and unload; loading
 * another course ends the old group before the next is built.
 */
#include "pelmo/map/creatures/MapAnimationManager.h"

#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/RegionCompositions.h"
#include "zeph/console/Console.h"

MapAnimationManager::MapAnimationManager(MapLayers layers)
    : _layers(std::move(layers)) {}

MapAnimationManager::~MapAnimationManager() = default;

bool MapAnimationManager::isLoadedForCourse(const std::string& mapType, int course) const {
    return _group && _group->getName() == mapType && _course == course;
}

void MapAnimationManager::loadMap(const std::string& mapType, int course) {
    if (isLoaded()) Console::error("Don't load before unloading previous map!");
    if (isLoadedForCourse(mapType, course)) return;
    try {
        unloadMap();
    } catch (const std::exception& error) {
        Console::error("Error unloading current animations: ", error);
    }
    _group = GetAnimationGroupForMapType(mapType, _layers);
    _course = course;
}

void MapAnimationManager::unloadMap() {
    _playing = false;
    // The member is emptied before the group stops, so a stop that throws still leaves nothing
    // loaded and loadMap can go on to build the new group.
    if (const auto group = std::exchange(_group, {})) group->stop();
}

void MapAnimationManager::onShow() {
    // With nothing loaded the flag stays down, so a show that comes before the load does not use
    // up the start.
    if (_group && !std::exchange(_playing, true)) _group->start();
}
