// The analytics events of purchases, and the names that events give to products and prizes.
#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/proto/common.pb.h"
#include "pelmo/core/ports/EventFacts.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"
#include "zeph/console/Console.h"

namespace EventUtils {

namespace {

// What follows the prefix is read as the course number: "course-unlock-12" reports course 12, and
// a remainder without a leading number reports 0.
constexpr std::string_view COURSE_UNLOCK = "course-unlock-";

// Built by describe for both the attempt and the completion of a purchase, so that the two events
// follow the same rules for name, value and fields.
struct PurchaseEvent {
    std::string name;
    std::string category;
    // Hundredths of the price, or the token price of a power-up that has one.
    int value = 0;
    // The default count lasts only for staples and power-ups described outside a hole; the other
    // paths overwrite or replace it.
    Value fields = Value::Object{{"count", "1"}};
};

// Matches the whole SKU. An empty result sends describe on to its next case and makes
// logTokenPurchase fall back to the power-up name. Both ask here first, because "plus5" is
// buy_5_card in this table but 5_card in powerupNameToEventName.
std::optional<std::string> stapleName(const std::string& sku) {
    if (sku == "lives-unlock") return "get_a_life_purchase";
    if (sku == "lives-fill") return "life_fill_purchase";
    if (sku == "plus5") return "buy_5_card";
    return {};
}

// The cases run from the narrowest to the widest: prefix, whole SKU, substring, and then anything
// left counts as a power-up. A new kind of product needs its case before that last one.
PurchaseEvent describe(const Product& product, const std::string& interstitial) {
    // A price that does not parse counts as 0. For 4.99 toInt is given 499.5, so the small error
    // of binary fractions cannot take the result below 499.
    PurchaseEvent event{.value = toInt((parseNumber(product.price).value_or(0) + 0.005) * 100)};
    const bool unlocksCourse = product.sku.starts_with(COURSE_UNLOCK);
    if (unlocksCourse) {
        event.name = "course_unlock_purchase";
        event.fields = Value::Object{{"course", parseLeadingInt(product.sku.substr(COURSE_UNLOCK.size())).value_or(0)}};
    } else if (const auto staple = stapleName(product.sku)) {
        event.name = *staple;
    } else if (Text::contains(product.sku, "tokenpack")) {
        event.name = product.sku;
        event.category = "tokenpack";
        event.fields.set("count", product.quantity);
    } else {
        event.name = powerupNameToEventName(product.sku);
        event.category = "power_up";
        // The value then counts tokens, not hundredths of a price.
        if (product.tokenPrice > 0) event.value = product.tokenPrice;
    }
    // The roll-up takes the place of all fields set so far, so the keys common to every purchase
    // have to be set after it. A course unlock keeps its course number instead.
    if (!unlocksCourse && HoleInPlay::port().inProgress()) event.fields = buildGamePlayRollUp();
    event.fields.set("playhaven", interstitial.empty() ? "n/a" : interstitial);
    event.fields.set("sale", "n/a");
    return event;
}

// Empty for other prize types and for an item that the port does not find. nameFromPrizeForEvent
// then falls back to the item id, while formatPrize leaves the prize out.
std::optional<std::string> knownPrizeName(const msg::Prize& prize) {
    if (prize.type() == msg::Prize::COINS) return "Token";
    if (prize.type() == msg::Prize::LIVES) return "Life";
    if (prize.type() != msg::Prize::ITEM) return {};
    const auto item = EventFacts::port().premiumItem(prize.item_id());
    return item ? std::optional(powerupNameToEventName(item->name)) : std::nullopt;
}

} // namespace

void logPurchaseComplete(const Product& product, const std::string& interstitial, const Value& info,
                         const std::string& transactionID) {
    PurchaseEvent event = describe(product, interstitial);
    event.fields.set("transaction_id", transactionID);
    customEvent(event.name, event.value, "1", "economy", "premium_currency_spend", event.category, event.fields);
    DOVEruInterface::logPurchaseAttempt(product.vendorID, product.price, "successful");
    DOVEruInterface::logPurchaseComplete(product.vendorID, product.price, product.currency, product.sku, interstitial,
                                         "", info);
}

// The name takes a suffix, as in buy_5_card_attempt. DOVEruInterface hears nothing yet: its
// attempts are logged together with their outcome.
void logPurchaseAttempt(const Product& product, const std::string& interstitial) {
    const PurchaseEvent event = describe(product, interstitial);
    customEvent(event.name + "_attempt", event.value, "1", "economy", "premium_currency_spend_attempt", event.category,
                event.fields);
}

void logPurchaseFailed(const Product& product) {
    DOVEruInterface::logPurchaseAttempt(product.vendorID, product.localizedPrice, "error");
}

void logPurchaseCancelled(const Product& product) {
    DOVEruInterface::logPurchaseAttempt(product.vendorID, product.localizedPrice, "notcompleted");
}

// After the warning, a product without a token price sends no event. Here the quantity is passed
// on where the other purchase events pass "1".
void logTokenPurchase(const Product& product) {
    Console::warning("EventUtils.logTokenPurchase is Deprecated. Use PlayerItems.tokenEvent() instead.");
    if (product.tokenPrice == 0) return;
    customEvent(stapleName(product.sku).value_or(powerupNameToEventName(product.sku)), product.tokenPrice,
                product.quantity, "economy", "token_spend", "",
                HoleInPlay::port().inProgress() ? buildGamePlayRollUp() : Value());
}

// The table is searched before the name is lowered, so its keys match by exact case: "xray"
// becomes x_ray_vision, but "XRay" becomes xray.
std::string powerupNameToEventName(const std::string& name) {
    // The reports know the defuser by this spelling.
    static const std::map<std::string, std::string> RENAMED = {
        {"plus5", "5_card"}, {"xray", "x_ray_vision"}, {"antihazard", "anti_hazard"}, {"defuser", "de_fusuer"}};
    return RENAMED.contains(name) ? RENAMED.at(name) : Text::asciiLower(name);
}

std::string nameFromPrizeForEvent(const msg::Prize& prize) {
    return knownPrizeName(prize).value_or(std::to_string(prize.item_id()));
}

// Keeps order and duplicates: coins, lives, coins gives "Token,Life,Token".
std::string formatPrize(const std::vector<msg::Prize>& prizes) {
    std::vector<std::string> names;
    for (const msg::Prize& prize : prizes) {
        if (const auto name = knownPrizeName(prize)) names.push_back(*name);
    }
    return Text::join(names, ",");
}

} // namespace EventUtils
