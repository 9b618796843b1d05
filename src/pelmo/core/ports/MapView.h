// The world map and its dialog queue.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class MapView : public Port<MapView> {
public:
};
