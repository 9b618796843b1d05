// The desktop's stand-in for the app store's billing service.
#include "platform/services/Billing.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/Timer.h"
#include "platform/services/BillingLedger.h"
#include "platform/services/BillingSheet.h"

namespace platform {

namespace {

struct Faults {
    Billing::Fault fault = Billing::Fault::None;
};

} // namespace

Billing::Fault& Billing::fault = anchored<Faults>().fault;

namespace {

constexpr char UNAVAILABLE[] = "The service is unavailable";
// The store sells in dollars, and writes its prices as the player's language writes money.
constexpr char CURRENCY[] = "USD";

std::string priceLocale() {
    const std::vector<std::string> languages = Locale::preferredLanguages();
    return languages.empty() || languages[0].empty() ? "en-US" : languages[0];
}

struct Connection {
    Ref<Billing> service = make<Billing>();
};

} // namespace

Billing& Billing::service() {
    return *immortal<Connection>().service;
}

void Billing::start() {
    if (fault == Fault::StartsLate) return;
    post({this, [this] {
              _running = fault != Fault::RefusesToStart;
              dispatchEvent(_running ? SERVICE_READY : SERVICE_NOT_SUPPORTED);
          }});
}

void Billing::loadItemDetails(const std::vector<Listing>& listings) {
    if (!_running || fault == Fault::DetailsFail)
        return fail(ITEM_DETAILS_FAILED, {ERROR_SERVICE_UNAVAILABLE, UNAVAILABLE});
    std::vector<ItemDetails> items;
    for (const Listing& listing : listings) {
        const double price = parseNumber(listing.listPrice).value_or(0);
        if (!(price > 0)) continue;
        items.push_back({.vendorID = listing.vendorID,
                         .localizedPrice = Locale::formatPrice(price, CURRENCY, priceLocale()),
                         .priceMicros = toInt64(roundHalfUp(price * MICROS_PER_UNIT)),
                         .title = listing.vendorID,
                         .description = {},
                         .currency = CURRENCY});
        _quotedPrices[listing.vendorID] = items.back().localizedPrice;
    }
    post({this, [this, items] { dispatchEvent(ItemDetailsEvent(ITEM_DETAILS_LOADED, items)); }});
}

void Billing::purchase(const std::string& vendorID) {
    const auto refuse = [&](int errorID, const char* text) { fail(PURCHASE_FAILED, {errorID, text, vendorID}); };
    if (fault == Fault::NeverAnswers) return;
    if (!_running || _sheetOpen) return refuse(ERROR_SERVICE_UNAVAILABLE, UNAVAILABLE);
    if (fault == Fault::PurchaseFails) return refuse(ERROR_FATAL, "The payment was declined");
    if (BillingLedger::owns(vendorID)) return refuse(ERROR_ALREADY_OWNED, "The item is already owned");
    if (!_quotedPrices.contains(vendorID)) return refuse(ERROR_ITEM_UNAVAILABLE, "The item is not for sale");
    _sheetOpen = true;
    make<BillingSheet>(_quotedPrices[vendorID],
                       [this, vendorID](bool confirmed) { onSheetClosed(vendorID, confirmed); });
}

void Billing::onSheetClosed(const std::string& vendorID, bool confirmed) {
    _sheetOpen = false;
    if (!confirmed) return fail(PURCHASE_FAILED, {ERROR_CANCELLED, "The player cancelled", vendorID});
    try {
        const std::vector<Purchase> bought{BillingLedger::add(vendorID)};
        post({this, [this, bought] { dispatchEvent(PurchasesEvent(PURCHASE_SUCCEEDED, bought)); }});
    } catch (const FileError& error) {
        fail(PURCHASE_FAILED, {ERROR_FATAL, error.what(), vendorID});
    }
}

void Billing::loadInventory() {
    if (!_running) return fail(INVENTORY_FAILED, {ERROR_SERVICE_UNAVAILABLE, UNAVAILABLE});
    post({this, [this, owned = BillingLedger::owned()] { dispatchEvent(PurchasesEvent(INVENTORY_LOADED, owned)); }});
}

void Billing::consume(const std::string& vendorID) {
    if (!_running || fault == Fault::ConsumeFails)
        return fail(CONSUME_FAILED, {ERROR_SERVICE_UNAVAILABLE, UNAVAILABLE});
    if (!BillingLedger::owns(vendorID)) return fail(CONSUME_FAILED, {ERROR_NOT_OWNED, "The item is not owned"});
    try {
        BillingLedger::remove(vendorID);
        post({this, [this, vendorID] { dispatchEvent(ConsumedEvent(CONSUME_SUCCEEDED, vendorID)); }});
    } catch (const FileError& error) {
        fail(CONSUME_FAILED, {ERROR_FATAL, error.what()});
    }
}

void Billing::fail(const char* type, const Failure& failure) {
    post({this, [this, type, failure] { dispatchEvent(FailureEvent(type, failure)); }});
}

} // namespace platform
