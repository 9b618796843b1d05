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

    // Redraws the map; with `reset`, at the player's lowest incomplete hole.
    virtual void update(bool /*reset*/ = false) {}
    // Closes no dialog: brings the map back from behind a hole summary, a dashboard or the daily screen, and unlocks
    // the pins, as NewMapManager::closeHoleSummary(true, false).
    virtual void returnFromHoleSummary() {}

    // As the NewMapManager methods of the same names.
    virtual void showDialogs() {}
    virtual void setPlayerAtHole(int /*holeID*/) {}
};
