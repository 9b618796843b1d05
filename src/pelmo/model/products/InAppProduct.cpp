// One product of the store.
#include "pelmo/model/products/InAppProduct.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "platform/Locale.h"
#include "zeph/console/Console.h"

namespace {

// Holds what the store knows of one product and works out its prices. The update overloads first
// reset the shared fields through updateShared, then add what their kind of record has. The
// localized price goes its own way: it starts as this placeholder, setLocalizedPrice replaces it,
// and isPriceAvailable compares against it.
std::string placeholderPrice() {
    return L["NOT_AVAILABLE"];
}

} // namespace

InAppProduct::InAppProduct(std::string sku)
    : SKU(std::move(sku))
    , _localizedPrice(placeholderPrice()) {}

// Resets the fields that some records lack, so that an object updated again keeps no items,
// quantities or bonus from its former record. Title, currency, description and localized price are
// left alone.
template <class Record>
void InAppProduct::updateShared(const Record& source, int tokenPrice) {
    VendorID = source.google_id();
    fbId = source.fb_idnum();
    price = fbPrice = source.fb_price();
    quantity = 0;
    itemIDs.clear();
    quantities.clear();
    _tokenPrice = tokenPrice;
    // Marks no bonus with -1, since 0 is a valid item id.
    _bonusItem = -1;
    _bonusQuantity = 0;
}

void InAppProduct::update(const msg::CoinsStoreProduct& source) {
    // A token price of 0 makes this a product for money.
    updateShared(source, 0);
    quantity = source.coins();
}

void InAppProduct::update(const msg::OtherStoreProduct& source) {
    updateShared(source, source.token_price());
    quantity = source.quantity();
    itemIDs.assign(source.item_ids().begin(), source.item_ids().end());
    quantities.assign(source.quantities().begin(), source.quantities().end());
    // A bonus needs both halves: a count alone must not give item 0.
    if (source.has_bonus_item() && source.has_bonus_quantity()) {
        _bonusItem = source.bonus_item();
        _bonusQuantity = source.bonus_quantity();
    }
}

void InAppProduct::update(const msg::TeesStoreProduct& source) {
    updateShared(source, source.token_price());
}

void InAppProduct::update(const msg::SpinStoreProduct& source) {
    updateShared(source, source.token_price());
}

int InAppProduct::tokenPrice() const {
    // Asks the event at each call, so a refill follows a change of event without an update.
    return SKU == SKU_TICKETS_REFILL ? TournamentEvent::getTicketRefillCost() : _tokenPrice;
}

int InAppProduct::priceInCents() const {
    constexpr double HALF_A_CENT = 0.005;
    const std::optional<double> amount = parseNumber(price);
    // The half cent goes on before the conversion, so "4.99" reaches toInt as about 499.5, not as
    // a fraction that may lie a hair below 499. A price that is no number gives 0.
    return amount ? toInt((*amount + HALF_A_CENT) * 100) : 0;
}

void InAppProduct::setLocalizedPrice(std::string text) {
    if (text.empty()) {
        _localizedPrice = placeholderPrice();
        return;
    }
    // The lira and ruble signs are too young for many fonts.
    _localizedPrice = Text::replaceFirst(std::move(text), "₺", "TL");
    if (Text::contains(LocalizedStrings::Locale(), "ru")) {
        // Turns "1299,00 ₽" into "1299.00 р.".
        _localizedPrice = Text::replaceFirst(Text::replaceFirst(_localizedPrice, ",", "."), "₽", "р.");
        Console::info("Russian price: " + _localizedPrice);
    }
}

std::string InAppProduct::shownPrice() const {
    return platform::Locale::narrowPrice(_localizedPrice, currency, LocalizedStrings::Locale());
}

bool InAppProduct::isPriceAvailable() const {
    return _localizedPrice != placeholderPrice();
}
