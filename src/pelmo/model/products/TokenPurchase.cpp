// Buying: a token product is paid and granted here on the device, and reported to the server later.
#include "base/Immortal.h"
#include "pelmo/model/products/InAppPurchase.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/ProductUse.h"
#include "messages/proto/common.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"

#include <algorithm>

namespace InAppPurchase {
namespace {

// How many of its item at that index the product holds, when it holds `packs` of everything.
int countAt(const InAppProduct& product, size_t index, int packs) {
    // A missing, zero or negative count is taken as one. With 2 packs and the single count 5,
    // index 0 gives 10 and index 1 gives 2. A product too large for an int wraps around instead of
    // being undefined.
    const int each = index < product.quantities.size() ? std::max(product.quantities[index], 1) : 1;
    return wrappingMultiply(packs, each);
}

void reportItemAdded(int itemID, int count, const char* paidWith) {
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    // An item that is not in the catalogue goes unreported, though giveItems still grants it.
    if (!item) return;
    EventUtils::customEvent(EventUtils::powerupNameToEventName(item->name()), count, EventUtils::getCurrentHoleID(),
                            "items", "item_added", paidWith, Value::Object{{"temporary", 0}});
}

// Spent tokens are passed as a negative number, bought ones as a positive one.
void reportTokens(int tokens, msg::Prize::PrizeReason reason, const InAppProduct& product, const Value& data = {}) {
    msg::Prize prize;
    prize.set_reason(reason);
    PlayerItems::tokenEvent(tokens, &prize, &product, data);
}

// Grants nothing when the product names no items and no item has its SKU.
void giveItems(const InAppProduct& product) {
    // A copy, so that the namesake can be added without changing the product.
    std::vector<int> itemIDs = product.itemIDs;
    const msg::PremiumItem* namesake = PremiumItems::getItemBySKU(product.SKU);
    if (itemIDs.empty() && namesake) itemIDs.push_back(namesake->item_id());

    for (size_t index = 0; index < itemIDs.size(); ++index) {
        const int itemID = itemIDs[index];
        // A quantity of 0 still grants one pack. With quantity 3, two items and the single count
        // 2, the player gets 6 of the first and 3 of the second.
        const int count = countAt(product, index, std::max(product.quantity, 1));
        reportItemAdded(itemID, count, "iap_tokens");
        switch (itemID) {
        case PremiumItems::ITEMID_LIFE: PlayerItems::addEscrowLives(count); break;
        case PremiumItems::ITEMID_TOKENS: PlayerItems::addBucks(count); break;
        default: PlayerItems::addItemToInventory(itemID, count);
        }
    }
}

void giveItemToPlayer(const InAppProduct& product) {
    const std::string_view sku = product.SKU;
    // The special SKUs are tested first, because what they grant depends on the player's state or
    // the SKU's own text, not on an item list.
    if (sku == SKU_LIVES_FILL) {
        // Brings the lives up to date before the shortfall is worked out. With 5 to be earned and
        // 2 held, 3 are added.
        PlayerItems::updateLives();
        PlayerItems::addEscrowLives(PlayerItems::getNumLivesCanEarn() - PlayerItems::getLives());
    } else if (sku == SKU_LIVES_UNLOCK) {
        PlayerItems::unlock(PlayerItems::UNLOCK_EXTRA_LIFE);
    } else if (const std::string_view prefix = SKU_COURSE_UNLOCK; sku.starts_with(prefix)) {
        // The course number follows the prefix: a rest of "12" unlocks course 12, and a rest
        // without a number gives course 0.
        PlayerItems::unlockCourse(static_cast<int>(parseLeadingInt(sku.substr(prefix.size())).value_or(0)));
    } else if (sku == InAppProduct::SKU_TICKETS_REFILL) {
        // Sets the tickets to the limit rather than adding to those left.
        PlayerItems::setTickets(TournamentEvent::getTicketLimit());
    } else {
        giveItems(product);
    }
}

void buyTokenProduct(const Ref<InAppProduct>& product, const Callback<bool>& onComplete) {
    const int price = product->tokenPrice();
    // Too few tokens: nothing is spent or granted, and the token store takes over the callback. A
    // balance equal to the price is enough.
    if (PlayerItems::getTokens() < price) {
        StoreScreens::port().showTokenStoreFor(product, onComplete);
        return;
    }
    LastPurchasedSku = product->SKU;
    // Until the next report the purchase is known to this device alone, and a run killed once it shows must find it
    // again: the player sees the tokens spent and the product granted once the disk holds both.
    PlayerItems::saveThen(
        [&product] {
            // The product is captured by reference, so this function has to run before
            // buyTokenProduct returns. The callback below is captured by value and may run later.
            PlayerItems::addPurchase(product->SKU, false);
            giveItemToPlayer(*product);
        },
        [onComplete] { onComplete(true); });
    reportTokens(-price, msg::Prize::SPENT, *product);
}

} // namespace

namespace {

struct Purchases {
    std::string LastPurchasedSku;
};

} // namespace

std::string& LastPurchasedSku = anchored<Purchases>().LastPurchasedSku;

void buyProduct(const std::string& sku, const Callback<bool>& onComplete, const std::string& interstitial,
                bool useGopherSign) {
    // The lookup never gives null, so the price can be read directly. A token price of 0 means
    // that the product is sold for money.
    if (const Ref<InAppProduct> product = getProductBySKU(sku); product->tokenPrice() > 0) {
        buyTokenProduct(product, onComplete);
    } else {
        StoreScreens::port().buyMoneyProduct(sku, onComplete, interstitial, useGopherSign);
    }
}

bool isOfUse(const InAppProduct& product) {
    msg::Stage stage{.hole = PlayerItems::getCurrentHoleID(), .storeHole = GameSettings::StoreUnlockHole};
    // Without a current event, the stage keeps its default tournament hole.
    if (const auto event = TournamentEvent::getCurrentEvent()) stage.tournamentHole = event->minHoleID();
    std::vector<const msg::PremiumItem*> items;
    items.reserve(std::max<size_t>(product.itemIDs.size(), 1));
    // An unknown item ID puts a null into the list, so the check that reads it has to allow for
    // one.
    for (const int itemID : product.itemIDs) items.push_back(PremiumItems::getItem(itemID));
    // The namesake counts only when the product lists no items, the same rule by which giveItems
    // grants.
    if (product.itemIDs.empty()) items.push_back(PremiumItems::getItemBySKU(product.SKU));
    return msg::isOfUse(stage, items);
}

bool isAvailable() {
    return Initted() && !StoreScreens::port().moneyPurchaseInProgress();
}

// Reports a purchase made with money and grants nothing itself. Tokens and lives are summed over
// all items and sent as one event each, while other items are reported one by one.
void sendTokenEvent(const InAppProduct* product, const std::string& transactionID) {
    if (!product) return;
    // A token pack without items starts from its quantity. A product with items starts from 0, so
    // its tokens are not counted twice.
    int tokens = product->itemIDs.empty() && Text::contains(product->SKU, SKU_TOKEN_PACK) ? product->quantity : 0;
    int lives = 0;
    for (size_t index = 0; index < product->itemIDs.size(); ++index) {
        const int count = countAt(*product, index, product->quantity);
        switch (const int itemID = product->itemIDs[index]) {
        case PremiumItems::ITEMID_TOKENS: tokens = wrappingAdd(tokens, count); break;
        case PremiumItems::ITEMID_LIFE: lives = wrappingAdd(lives, count); break;
        default: reportItemAdded(itemID, count, "iap_money");
        }
    }
    // A sum of zero, or one that wrapped below zero, is not reported.
    if (tokens > 0) {
        reportTokens(tokens, msg::Prize::PURCHASED, *product, Value::Object{{"transaction_id", transactionID}});
    }
    if (lives > 0) {
        EventUtils::customEvent("Life", lives, "1", "items", "item_added", "iap", Value::Object{{"sku", product->SKU}});
    }
}

} // namespace InAppPurchase
