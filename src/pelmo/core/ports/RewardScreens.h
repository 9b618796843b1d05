// The screens that hand over a prize.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class RewardScreens : public Port<RewardScreens> {
public:
};
