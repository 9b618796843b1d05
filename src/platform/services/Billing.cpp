// The desktop's stand-in for the app store's billing service.
#include "platform/services/Billing.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "platform/Timer.h"

#include <fmt/format.h>

namespace platform {
namespace {

constexpr int ERROR_SERVICE_UNAVAILABLE = 2;

struct Connection {
    Ref<Billing> service = make<Billing>();
};

} // namespace

Billing& Billing::service() {
    return *immortal<Connection>().service;
}

void Billing::start() {
    post({this, [this] {
              _running = fault != Fault::RefusesToStart;
              dispatchEvent(_running ? SERVICE_READY : SERVICE_NOT_SUPPORTED);
          }});
}

void Billing::loadItemDetails(const std::vector<Listing>& listings) {
    if (!_running || fault == Fault::DetailsFail) {
        const Failure failure{ERROR_SERVICE_UNAVAILABLE, "The service is unavailable"};
        post({this, [this, failure] { dispatchEvent(FailureEvent(ITEM_DETAILS_FAILED, failure)); }});
        return;
    }
    std::vector<ItemDetails> items;
    for (const Listing& listing : listings) {
        const double price = parseNumber(listing.listPrice).value_or(0);
        if (!(price > 0)) continue;
        items.push_back({.vendorID = listing.vendorID,
                         .localizedPrice = fmt::format("${:.2f}", price),
                         .priceMicros = toInt64(roundHalfUp(price * MICROS_PER_UNIT)),
                         .title = listing.vendorID,
                         .description = {},
                         .currency = "USD"});
    }
    post({this, [this, items] { dispatchEvent(ItemDetailsEvent(ITEM_DETAILS_LOADED, items)); }});
}

} // namespace platform
