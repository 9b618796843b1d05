// The screens of tournaments and seasons.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class TournamentScreens : public Port<TournamentScreens> {
public:
    // NewTournamentDashboard is open.
    virtual bool dashboardOpen() { return false; }
};
