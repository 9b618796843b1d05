// The store's products, and the money prices that the billing service adds to them.
#include "pelmo/model/products/InAppPurchase.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/JsonRecords.h"
#include "messages/Meanings.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/net/ServerGate.h"
#include "platform/Clock.h"
#include "platform/services/Billing.h"
#include "zeph/TimeMan.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

using platform::Billing;

namespace InAppPurchase {
namespace {

// In milliseconds.
constexpr int64_t MIN_TIME_BETWEEN_UPDATES = 300'000;
// When this runs out, those still waiting get their product as it stands, with or without a price.
constexpr double PRICE_WAIT_SECONDS = 10;
constexpr bool REALTIME = true;

using ProductMap = std::map<std::string, Ref<InAppProduct>, std::less<>>;

// Keeps the SKU rather than the product, because a new list from the server may replace the table
// during the wait. The product is looked up when the answer is given.
struct PriceWait {
    ProductCallback callback;
    std::string sku;
};

// Runs while the table is being made, so a missing file makes the first use of the table throw. Of
// a SKU that occurs twice, the later record stays.
ProductMap packagedProducts() {
    const auto text = GameAssets::readPackagedText("data/products.json");
    if (!text) throw std::runtime_error("data/products.json is not packaged");
    const auto packaged = msg::fromJson<msg::StoreProducts>(*text);
    ProductMap products;
    // Each record is a copy, because a missing price is filled in before the product reads it.
    for (msg::OtherStoreProduct record : packaged.other_products()) {
        if (!record.has_fb_price()) record.set_fb_price("0");
        (products[record.sku()] = make<InAppProduct>(record.sku()))->update(record);
    }
    return products;
}

// Starts with the packaged products, so a lookup by SKU works before the server has answered. The
// two maps share their product objects: a price that arrives by vendor ID also shows in the
// product found by SKU.
struct Table {
    ProductMap ProductDetails = packagedProducts();
    // Empty until the first list from the server, so billing details match no product before then.
    ProductMap VendorIDLookup;
    Ref<InAppProduct> invalid;
    // Set at the end of connectBilling. It stays false where billing is not supported, and the
    // next init then tries to connect again.
    bool initted = false;
    // By the device's clock.
    std::optional<int64_t> LastTimeUpdated;
    // Holds a callback once at most: awaitPrice removes its earlier wait before adding a new one.
    std::vector<PriceWait> GetProductCallbacks;
    // The billing service's answers, heard from its start on.
    Subscription itemDetails;
    Subscription detailsFailed;
    // Until the service is ready, or known to be missing.
    Subscription serviceReady;
    Subscription serviceUnsupported;
};

Table& table() {
    return immortal<Table>();
}

// A missing key gives the shared invalid product, never null, so callers may read the result
// unchecked and compare it with InvalidProduct() to notice a miss.
Ref<InAppProduct> lookUp(const ProductMap& products, std::string_view key) {
    const auto found = products.find(key);
    return found == products.end() ? InvalidProduct() : found->second;
}

// The most that one product may hold, in tokens, lives or items all told: far beyond any pack the store sells, and
// small enough that a product's contents, multiplied and summed, stay within an int.
constexpr auto MOST_HELD = static_cast<int64_t>(Meaning::PRODUCT_HOLDS.highest);

// With 0 here, a coins record always passes the price test in makesSense.
int64_t tokenPriceOf(const msg::CoinsStoreProduct&) {
    return 0;
}

template <class Record>
int64_t tokenPriceOf(const Record& record) {
    return record.token_price();
}

// What a product holds all told, counted as buying it grants it: a token pack without items its tokens, any other
// product each of its items (its namesake when it names none) times its packs, a missing or empty count as one.
// Nothing when a count is below zero.
std::optional<int64_t> heldBy(int64_t packs, const std::vector<int64_t>& counts, int items, bool tokenPack) {
    // A single negative count rejects the whole record, even where the other counts would outweigh
    // it.
    if (packs < 0 || std::ranges::any_of(counts, [](int64_t count) { return count < 0; })) return std::nullopt;
    // A zero count is not raised to one here: a pack of no tokens holds 0, which makesSense then
    // refuses.
    if (tokenPack && items == 0) return packs * (counts.empty() ? 1 : counts.front());
    int64_t held = 0;
    // Runs once even without items, for the namesake. With 2 packs, 3 items and the counts 5 and
    // 0, the rounds add 10, 2 and 2, so 14 are held. Stopping above the limit keeps a long item
    // list from growing the sum further.
    for (int index = 0; index < std::max(items, 1) && held <= MOST_HELD; ++index) {
        const int64_t each = index < std::ssize(counts) ? counts[index] : 1;
        held += std::max<int64_t>(packs, 1) * std::max<int64_t>(each, 1);
    }
    return held;
}

// The coins are passed as the packs of a token pack without items, so the result is the number of
// coins itself.
std::optional<int64_t> heldBy(const msg::CoinsStoreProduct& record) {
    return heldBy(record.coins(), {}, 0, true);
}

std::optional<int64_t> heldBy(const msg::OtherStoreProduct& record) {
    const std::vector<int64_t> counts(record.quantities().begin(), record.quantities().end());
    return heldBy(record.quantity(), counts, record.item_ids_size(), Text::contains(record.sku(), SKU_TOKEN_PACK));
}

// Taken for the record types without an overload above. Their 0 is within the limit, so makesSense
// judges them by token price and SKU alone.
template <class Record>
std::optional<int64_t> heldBy(const Record&) {
    return 0;
}

// A record that no working server sends, one with a count or a price below zero, a token pack without tokens, or one
// that holds more than any product can, is left out of the store, as a record without a SKU is: the store then
// shows, sorts and sells only what it can name.
template <class Record>
bool makesSense(const Record& record) {
    const std::optional<int64_t> held = heldBy(record);
    const bool tokenPack = Text::contains(record.sku(), SKU_TOKEN_PACK);
    // The first test has to stay first, since the others read the value that it checks for.
    return held && *held <= MOST_HELD && tokenPriceOf(record) >= 0 && (!tokenPack || *held > 0);
}

// Builds both maps anew and puts them in place at the end, so a product that the lists no longer
// name drops out. Empty lists leave an empty store, not the packaged one.
void replaceProducts(const msg::StoreProducts& lists) {
    ProductMap bySku;
    ProductMap byVendorID;
    std::vector<std::string> leftOut;
    const auto updateProducts = [&](const auto& records) {
        for (const auto& record : records) {
            if (record.sku().empty()) continue;
            if (!makesSense(record)) {
                leftOut.push_back(record.sku());
                continue;
            }
            // A known product is updated in place, so whoever holds a reference to it sees the new
            // data. A new SKU is entered in the old map too, which lets a repeated record find the
            // same object; that map is replaced below.
            Ref<InAppProduct>& product = table().ProductDetails[record.sku()];
            if (!product) product = make<InAppProduct>(record.sku());
            product->update(record);
            bySku[product->SKU] = product;
            // If two products share a vendor ID, the later one gets the billing details.
            if (!product->VendorID.empty()) byVendorID[product->VendorID] = product;
        }
    };
    // The order decides when a SKU is in several lists: each later record updates the same product
    // again.
    updateProducts(lists.coins_products());
    updateProducts(lists.other_products());
    updateProducts(lists.tees_products());
    updateProducts(lists.spin_products());
    if (!leftOut.empty()) {
        Console::warning(
            fmt::format("Left out of the store, as holding what no product can: {}", Text::join(leftOut, ", ")));
    }
    table().ProductDetails = std::move(bySku);
    table().VendorIDLookup = std::move(byVendorID);
}

void callAndClearGetProductCallbacks() {
    // Billing details can arrive before the time is up. The timer left running would then cut
    // short a wait that begins afterwards.
    TimeMan::cancelCall(&callAndClearGetProductCallbacks, REALTIME);
    // One at a time, because a callback may cancel another. One that asks again is left for the next round.
    std::vector<PriceWait>& waits = table().GetProductCallbacks;
    // Goes through a copy, since callbacks may change the list itself. A wait counts only if it
    // can still be erased from the real list, so one cancelled during this round is not called.
    for (const PriceWait& wait : std::vector(waits)) {
        if (std::erase_if(waits, [&](const PriceWait& other) { return other.callback == wait.callback; }) > 0) {
            wait.callback(getProductBySKU(wait.sku));
        }
    }
}

void onItemDetails(const Billing::ItemDetailsEvent& event) {
    for (const Billing::ItemDetails& details : event.data) {
        const Ref<InAppProduct> product = getProductByVendorID(details.vendorID);
        // Without this, details for an unknown vendor ID would be written into the invalid
        // product, which all failed lookups share.
        if (product == InvalidProduct()) continue;
        product->setLocalizedPrice(details.localizedPrice);
        // The service counts in millionths: 4,990,000 micros are 4.99 of the currency.
        product->price = numberToText(static_cast<double>(details.priceMicros) / Billing::MICROS_PER_UNIT);
        product->title = details.title;
        product->description = details.description;
        product->currency = details.currency;
    }
    // Sent only after the whole batch is stored, so listeners and waiting callbacks see every new
    // price, not just the first.
    TolvanePelmo::Singleton().dispatchEvent(GameEvents::PRODUCTS_LOADED);
    callAndClearGetProductCallbacks();
}

// Does not answer those waiting for a price. Their timer does that, with the product as it stands.
void onDetailsFailed(const Billing::FailureEvent& event) {
    Console::error(fmt::format("Error loading details: {}/{}", event.data.errorID, event.data.text));
}

void onServiceReady();
void onServiceUnsupported();

// Either answer ends the wait for both; startBillingService subscribes anew when it runs again.
void stopAwaitingService() {
    table().serviceReady.reset();
    table().serviceUnsupported.reset();
}

void onServiceReady() {
    stopAwaitingService();
    // Also serves the price waits that had to start the service first: the details asked for here
    // end them.
    loadStoreData();
    StoreScreens::port().onBillingReady();
}

void onServiceUnsupported() {
    stopAwaitingService();
    Console::error("billing service not supported.");
    StoreScreens::port().onBillingUnsupported();
}

void connectBilling() {
    if (!Billing::isSupported()) {
        Console::error("No Android IAB!");
        return;
    }
    // All listeners are in place before the service starts, so that none of its answers is missed.
    StoreScreens::port().listenToBilling();
    table().itemDetails = Billing::service().addEventListener(Billing::ITEM_DETAILS_LOADED, &onItemDetails);
    table().detailsFailed = Billing::service().addEventListener(Billing::ITEM_DETAILS_FAILED, &onDetailsFailed);
    startBillingService();
    table().initted = true;
    Console::info("In-app purchases initialized");
}

void requestProducts(const Callback<>& onDone) {
    const auto onReply = [onDone](const ServerError*, const msg::GetStoreProductsReply* reply) {
        // Only a reply with products counts as an update. After a failed one the old products stay
        // and the time is not noted, so the next update asks again at once. The caller is told in
        // both cases.
        if (reply && reply->has_store_products()) {
            init(reply->store_products());
            table().LastTimeUpdated = platform::Clock::epochMilliseconds();
        }
        onDone();
    };
    ServerGate::sendMessage(msg::GetStoreProducts(), onReply, {.retry = false});
}

// Answers at once when no price can come. Otherwise it queues the callback, sets the time limit
// and sets off whatever step is still needed to get the details.
void awaitPrice(const std::string& sku, const ProductCallback& onComplete, bool online) {
    if (!online || (Initted() && !Billing::isSupported())) {
        onComplete(getProductBySKU(sku));
        return;
    }
    cancelGetProductBySkuWithCallback(onComplete);
    // An empty callback is not queued, but the details are still asked for.
    if (onComplete) table().GetProductCallbacks.push_back({onComplete, sku});
    TimeMan::callAfter(&callAndClearGetProductCallbacks, PRICE_WAIT_SECONDS, 1, REALTIME);
    if (!Initted()) {
        AppFlows::port().loadGameSettings();
    } else if (Billing::service().isRunning()) {
        loadStoreData();
    } else {
        // The details follow from onServiceReady, once the service has started.
        startBillingService();
    }
}

} // namespace

void init(const msg::StoreProducts& products) {
    // The products go in before billing is connected, because onServiceReady asks for the details
    // of those in the table. A later init only renews the table and asks for no details.
    replaceProducts(products);
    if (!Initted()) connectBilling();
}

void updateStoreProducts(bool background, const Callback<>& onReply) {
    const std::optional<int64_t> last = table().LastTimeUpdated;
    // With the last update at 1,000,000, a call at 1,200,000 is answered without asking the
    // server, and one at 1,300,000 asks again.
    if (last && platform::Clock::epochMilliseconds() - *last < MIN_TIME_BETWEEN_UPDATES) {
        onReply();
        return;
    }
    if (!background) Alerts::port().showSpinner();
    // The callback is retained because the reply may come after this method has returned. Every
    // path past this point ends here, or the spinner would stay up.
    const Callback<> finish = [onReply = onReply.retained()] {
        Alerts::port().clearSpinner();
        onReply();
    };
    ServerGate::ensureNetAvailable([finish](bool online) { online ? requestProducts(finish) : finish(); }, false);
}

// Made on first use and then always the same object, which is what lets callers recognise it by
// comparison.
const Ref<InAppProduct>& InvalidProduct() {
    Ref<InAppProduct>& invalid = table().invalid;
    if (!invalid) {
        invalid = make<InAppProduct>("");
        invalid->title = "Invalid";
    }
    return invalid;
}

Ref<InAppProduct> getProductBySKU(std::string_view sku) {
    return lookUp(table().ProductDetails, sku);
}

Ref<InAppProduct> getProductByVendorID(std::string_view vendorID) {
    return lookUp(table().VendorIDLookup, vendorID);
}

std::vector<Ref<InAppProduct>> getAllProducts() {
    std::vector<Ref<InAppProduct>> all;
    for (const auto& [sku, product] : table().ProductDetails) all.push_back(product);
    return all;
}

std::vector<Ref<InAppProduct>> getTokenProducts() {
    std::vector<Ref<InAppProduct>> packs;
    for (const auto& [sku, product] : table().ProductDetails) {
        if (Text::contains(sku, SKU_TOKEN_PACK)) packs.push_back(product);
    }
    // The map gives the packs in the order of their SKUs, and a stable sort keeps that order among
    // packs of equal quantity.
    std::ranges::stable_sort(packs, {}, [](const Ref<InAppProduct>& pack) { return pack->quantity; });
    return packs;
}

bool Initted() {
    return table().initted;
}

void startBillingService() {
    // Subscribed before the start, so that a quick answer is heard. A repeated start puts new
    // subscriptions into the same two fields.
    table().serviceReady = Billing::service().addEventListener(Billing::SERVICE_READY, &onServiceReady);
    table().serviceUnsupported =
        Billing::service().addEventListener(Billing::SERVICE_NOT_SUPPORTED, &onServiceUnsupported);
    Console::info("starting billing service...");
    Billing::service().start();
}

// Only asks; the answer arrives in onItemDetails or onDetailsFailed.
void loadStoreData() {
    std::vector<Billing::Listing> listings;
    for (const auto& [sku, product] : table().ProductDetails) {
        // Products with a token price are not sold through the billing service, and without a
        // vendor ID it could not be asked about them.
        if (product->tokenPrice() == 0 && !product->VendorID.empty()) {
            listings.push_back({product->VendorID, product->fbPrice});
        }
    }
    Billing::service().loadItemDetails(listings);
}

void getProductBySkuWithCallback(const std::string& sku, const ProductCallback& onComplete) {
    if (const Ref<InAppProduct> product = getProductBySKU(sku); Initted() && product->isPriceAvailable()) {
        onComplete(product);
        return;
    }
    // Owns copies of the SKU and the callback, since the check of the network may answer after the
    // caller's are gone.
    const Callback<bool> proceed = [sku, kept = onComplete.retained()](bool online) { awaitPrice(sku, kept, online); };
    if (TolvanePelmo::netAvailable()) {
        proceed(true);
    } else {
        ServerGate::ensureNetAvailable(proceed, false, true);
    }
}

// Goes by the callback alone, whatever SKU it waits for. The timer is left running, and finds
// nothing to do if the list is empty by then.
void cancelGetProductBySkuWithCallback(const ProductCallback& onComplete) {
    std::erase_if(table().GetProductCallbacks, [&](const PriceWait& wait) { return wait.callback == onComplete; });
}

} // namespace InAppPurchase
