// Turns a purchase that the billing service holds into the player's goods, by way of the server.
#pragma once

#include "pelmo/native/EventUtils.h"
#include "platform/services/Billing.h"

#include <optional>

class InAppProduct;

namespace PurchaseReport {

// Only a purchase that the server has delivered is consumed; any other stays owned, to be sent again. The
// interstitial is the content placement that led to it.
void send(const platform::Billing::Purchase& purchase, const std::string& interstitial, const Callback<bool>& onAnswer);

// The order id of the last delivered purchase of this run.
std::optional<std::string> getLastCompletedTransactionID();

EventUtils::Product forAnalytics(const InAppProduct& product);

} // namespace PurchaseReport
