// The top bar with its counters, the HUD-state stack and the footer.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class TopBar : public Port<TopBar> {
public:
};
