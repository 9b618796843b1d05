// The dialogs before, during and after a hole.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class HoleScreens : public Port<HoleScreens> {
public:
};
