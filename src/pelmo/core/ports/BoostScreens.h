// The dialogs of perks and buffs.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class BoostScreens : public Port<BoostScreens> {
public:
};
