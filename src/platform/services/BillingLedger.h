// What the billing stand-in has sold and not yet seen consumed. It is kept apart from the save, as a store would.
#pragma once

#include "platform/services/Billing.h"

// Changes are on the disk when they return, or throw FileError.
namespace platform::BillingLedger {

// Signs the receipts. It is made at its first use, and is the same for the whole run.
std::string key();

std::vector<Billing::Purchase> owned();
bool owns(const std::string& vendorID);
// Under a new order id.
Billing::Purchase add(const std::string& vendorID);
void remove(const std::string& vendorID);

} // namespace platform::BillingLedger
