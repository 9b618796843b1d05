// The stage from which each kind of premium item is of use.
#include "messages/ProductUse.h"

#include <algorithm>

#include "messages/proto/store.pb.h"

namespace msg {
namespace {

constexpr std::string_view POWERUP_CATEGORIES[] = {"mega", "buff", "buffpremium"};
constexpr std::string_view TICKETS_CATEGORY = "ticketsrefill";

// With the store opening at hole 6, a "mega" item that unlocks at hole 3 is refused at hole 5 and
// passes at hole 6.
bool isOfUse(const Stage& stage, const PremiumItem& item) {
    if (!isUnlockedAt(stage.hole, item)) return false;
    if (isPowerupItem(item) && stage.hole < stage.storeHole) return false;
    return item.category() != TICKETS_CATEGORY || stage.hole >= stage.tournamentHole;
}

} // namespace

std::string_view namesakeSku(std::string_view productSku) {
    // Without this, find() would give 0 for "_a" and the result would be empty.
    if (productSku.starts_with('_')) return productSku;
    // With no underscore find() gives npos, and substr() then keeps the whole SKU.
    return productSku.substr(0, productSku.find('_'));
}

bool isUnlockedAt(int hole, const PremiumItem& item) {
    return hole >= item.min_holeid();
}

bool isPowerupItem(const PremiumItem& item) {
    return std::ranges::find(POWERUP_CATEGORIES, item.category()) != std::end(POWERUP_CATEGORIES);
}

// An empty list counts as of use and a null entry is passed over, so neither holds a product back.
bool isOfUse(const Stage& stage, std::span<const PremiumItem* const> items) {
    return std::ranges::all_of(items, [&stage](const PremiumItem* item) { return !item || isOfUse(stage, *item); });
}

} // namespace msg
