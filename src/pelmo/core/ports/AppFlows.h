// The application's own flows: data refresh, entering the map, overlays, deep links.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class AppFlows : public Port<AppFlows> {
public:
};
