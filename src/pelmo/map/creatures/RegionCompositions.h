// What lives in each region.
#pragma once

#include "base/Ref.h"

#include <string>

class MapAnimationGroup;
struct MapLayers;

// A new group, loaded onto the layers and not yet started. A map type that is no region gets a test animation.
Ref<MapAnimationGroup> GetAnimationGroupForMapType(const std::string& mapType, const MapLayers& layers);
