// The store's product table, and the one road by which anything is bought. Purchases with money go on behind the
// StoreScreens port.
#pragma once

#include "base/Callback.h"
#include "pelmo/model/products/InAppProduct.h"

#include <string_view>

namespace msg {
class StoreProducts;
}

namespace InAppPurchase {

inline constexpr const char* SKU_LIVES_FILL = "lives-fill";
inline constexpr const char* SKU_LIVES_UNLOCK = "lives-unlock";
// Followed by the course id.
inline constexpr const char* SKU_COURSE_UNLOCK = "course-unlock-";
// Part of the SKU of every pack of tokens.
inline constexpr const char* SKU_TOKEN_PACK = "tokenpack";

using ProductCallback = Callback<const Ref<InAppProduct>&>;

// ---- The table. It starts with the packaged products.

// Replaces the table; a SKU that stays keeps its object. The first time, also starts the billing service.
void init(const msg::StoreProducts& products);
// Asks the server, at most every five minutes. `onReply` runs once, whatever happens.
void updateStoreProducts(bool background = false, const Callback<>& onReply = {});

// What a lookup gives when it finds nothing.
const Ref<InAppProduct>& InvalidProduct();
Ref<InAppProduct> getProductBySKU(std::string_view sku);
Ref<InAppProduct> getProductByVendorID(std::string_view vendorID);
// Smallest first.
std::vector<Ref<InAppProduct>> getTokenProducts();
// The whole catalogue, by SKU.
std::vector<Ref<InAppProduct>> getAllProducts();

// ---- Money prices ("ProductsLoaded")

// The billing service is connected, so that there can be money prices and purchases.
bool Initted();
void startBillingService();
void loadStoreData();
// Calls back once: when the price is known, or without it after 10 seconds. Naming the same callback again replaces
// its wait.
void getProductBySkuWithCallback(const std::string& sku, const ProductCallback& onComplete = {});
void cancelGetProductBySkuWithCallback(const ProductCallback& onComplete);

// ---- Buying

// A token product is granted at once, even offline; with too few tokens the token store opens instead. The last two
// arguments matter to money products only: the placement that led here, and whether the status sign shows.
void buyProduct(const std::string& sku, const Callback<bool>& onComplete = {}, const std::string& interstitial = {},
                bool useGopherSign = true);
// A purchase with money could start now.
bool isAvailable();
// Whether the player can use what the product holds where they stand now: no power-up before its unlock hole or the
// store's, no refill of tickets before the tournaments' hole. Every screen and link that offers a product for tokens
// asks this, and the server sells by the same rule.
bool isOfUse(const InAppProduct& product);
// Of the last delivered purchase of either kind.
extern std::string& LastPurchasedSku;
// The analytics of what a delivered money product held.
void sendTokenEvent(const InAppProduct* product, const std::string& transactionID = "unknown");

} // namespace InAppPurchase
