// What a bundle holds, and what that is worth.
#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/proto/perks.pb.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/screens/store/bundles/BundleUtils.h"

#include <algorithm>
#include <cmath>

namespace BundleUtils {
namespace {

// Turns a product into a merged list of items and prices that list against the bundle. The
// contents are built first and then passed to the saving, which adds up a unit value per item and
// compares the sum with the bundle's own price. The tag text falls back on that saving when the
// language has no wording of its own.
constexpr int SAVING_STEP = 5;

double priceOf(const InAppProduct& product) {
    return product.tokenPrice() > 0 ? product.tokenPrice() : product.priceInCents();
}

// Nothing when the store does not sell the item's product.
std::optional<double> unitValue(int itemID) {
    using namespace InAppPurchase;
    // A life is worth its share of a full refill: at 100 cents and 5 lives, 20 each. The lower
    // bound of 1 prevents division by zero.
    if (itemID == PremiumItems::ITEMID_LIFE)
        return getProductBySKU(SKU_LIVES_FILL)->priceInCents() / std::max<double>(GameSettings::MaxLivesGenerated, 1);
    const bool tokens = itemID == PremiumItems::ITEMID_TOKENS;
    const msg::PremiumItem* item = PremiumItems::getItem(itemID);
    // An unknown item adds 0 and the sum goes on, whereas an item whose product is not sold voids
    // the whole saving.
    if (!tokens && !item) return 0;
    const auto product = getProductBySKU(tokens ? std::string(SKU_TOKEN_PACK) : item->sku());
    if (product == InvalidProduct()) return std::nullopt;
    // Tokens are valued in cents, since they are what token prices are paid in; other items use
    // their token price first.
    return (tokens ? product->priceInCents() : priceOf(*product)) / std::max(product->quantity, 1);
}

} // namespace

Contents initProducts(const InAppProduct* product) {
    Contents contents;
    if (!product) return contents;
    for (size_t index = 0; index < product->itemIDs.size(); ++index) {
        const int id = product->itemIDs[index];
        // The product's quantity multiplies each item's own, and a missing entry counts as 1: with
        // quantity 2 and quantities {3}, the first item gets 6 and the second 2.
        const int quantity = product->quantity * (index < product->quantities.size() ? product->quantities[index] : 1);
        const auto earlier = std::ranges::find(contents, id, &Item::id);
        if (earlier == contents.end())
            contents.push_back({id, quantity});
        else
            earlier->quantity += quantity;
    }
    return contents;
}

int quantityOf(const Contents& contents, int itemID) {
    const auto found = std::ranges::find(contents, itemID, &Item::id);
    return found == contents.end() ? 0 : found->quantity;
}

bool isIAPTokenOnly(const InAppProduct* product) {
    const Contents contents = initProducts(product);
    return contents.size() == 1 && quantityOf(contents, PremiumItems::ITEMID_TOKENS) > 0;
}

const msg::PerkBuff* instantBonus(const InAppProduct& product) {
    const msg::PerkBuff* buff = product.hasBonusItem() ? BuffDefHandler::getBuff(product.bonusItem()) : nullptr;
    return buff && buff->instant() ? buff : nullptr;
}

std::string family(const std::string& sku) {
    return Text::asciiUpper(sku.substr(0, sku.find('_')));
}

int saving(const InAppProduct& bundle, const Contents& contents) {
    // For example, a value of 1000 against a price of 770 saves 23%, which is 4.6 steps, floored
    // to 4 and shown as 20.
    double value = 0;
    for (const auto& [id, quantity] : contents) {
        const std::optional<double> each = unitValue(id);
        if (!each) return 0;
        value += *each * quantity;
    }
    if (value <= 0) return 0;
    // Subtracting first keeps a saving of exactly 20% from falling a hair short.
    return toInt(std::floor((value - priceOf(bundle)) * 100 / SAVING_STEP / value)) * SAVING_STEP;
}

std::string valueTag(const std::string& name, const InAppProduct& bundle, const Contents& contents) {
    const std::string key = "BUNDLE_" + name + "_TAG";
    const std::string own = L.has(key) ? L[key] : "";
    return own.empty() ? L("BUNDLE_TAG", {{"num", saving(bundle, contents)}}) : own;
}

} // namespace BundleUtils
