// The world map and its dialog queue.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class MapView : public Port<MapView> {
public:
    // The course file could not be downloaded: sets the refresh notice and redraws the map, when there is one.
    virtual void showMapRefresh() {}

    virtual bool mapShowing() { return false; }
    // The developer's switch that opens every star gate.
    virtual bool unlockAll() { return false; }
};
