// The half of InAppPurchase that buys with money: one purchase at a time, from the sign-in to the status sign.
#pragma once

#include "base/Callback.h"

#include <string>

namespace MoneyPurchase {

// Input to the game is off until `onComplete` runs, 1.5 s after the outcome has been shown.
void buy(const std::string& sku, const Callback<bool>& onComplete, const std::string& interstitial, bool useGopherSign);
// A purchase that has no callback does not count, and so does not block another.
bool inProgress();
// The billing service's own screen is up, or about to be.
bool googlePurchaseInProgress();

// Has every purchase delivered that the service still holds, as soon as it is running and no purchase is.
void clearUnverifiedPurchases();

void listenToBilling();
void onBillingReady();
void onBillingUnsupported();

} // namespace MoneyPurchase
