// The stores, their offers and the purchase flow.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class StoreScreens : public Port<StoreScreens> {
public:
    // Starts the purchase that a content placement asked for, by the billing store's product id.
    virtual void buyFromPlacement(const std::string& /*vendorID*/, const std::string& /*placement*/) {}
};
