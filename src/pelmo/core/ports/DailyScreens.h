// The dialogs of the daily challenge.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class DailyScreens : public Port<DailyScreens> {
public:
};
