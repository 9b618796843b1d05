// Turns a purchase that the billing service holds into the player's goods, by way of the server.
#pragma once

#include "pelmo/native/EventUtils.h"
#include "platform/services/Billing.h"

#include <optional>

class InAppProduct;

namespace PurchaseReport {

enum class Outcome {
    Delivered,
    // Refused by the server.
    NotDelivered,
    // No answer came: the server may have delivered it.
    Unanswered,
};

// Only a purchase that the server has delivered is consumed; any other stays owned, to be sent again. The
// interstitial is the content placement that led to it.
void send(const platform::Billing::Purchase& purchase, const std::string& interstitial,
          const Callback<Outcome>& onAnswer);

// The billing service's answer to the oldest consumption still unanswered. A delivered purchase whose consumption
// failed is sent again when the service lists it once more; one that an older listing shows is not.
void onConsumeAnswered(bool consumed);

// The order id of the last delivered purchase of this run.
std::optional<std::string> getLastCompletedTransactionID();

EventUtils::Product forAnalytics(const InAppProduct& product);

} // namespace PurchaseReport
