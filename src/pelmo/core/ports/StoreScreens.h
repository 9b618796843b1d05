// The stores, their offers and the purchase flow.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class StoreScreens : public Port<StoreScreens> {
public:
};
