// The store offers of the segment in which the server has put the player.
#include "pelmo/model/player/State.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/products/InAppPurchase.h"

namespace PlayerItems {
namespace {

// The test group whose bundles have no suffix.
constexpr std::string_view CONTROL_GROUP = "a";

// The first row whose tier matches is the only one used, and its suffixes keep the table's order.
// A tier that has no row gives an empty list.
std::vector<std::string> suffixesOfTier(const Value& table, int tier) {
    std::vector<std::string> suffixes;
    for (const Value& row : table.items()) {
        if (row["tier"].asInt() != tier) continue;
        for (const Value& suffix : row["skuAddons"].items()) suffixes.push_back(suffix.asString());
        break;
    }
    return suffixes;
}

} // namespace

// A reply without bundle info still carries a tier number. That number is stored with an empty SKU
// and no end, so isOfferCurrent() is false whatever the tier.
void setSegmentData(const msg::SegmentReply& reply) {
    setPowerupStoreOffers(reply.store());
    if (!reply.has_bundle_info()) {
        setBundleOffers(reply.bundle(), {}, std::nullopt);
        return;
    }
    const msg::BundleInfo& bundle = reply.bundle_info();
    std::optional<Date> end;
    // An end is set only for a named SKU with an expiration other than 0. Otherwise `end` stays
    // empty, and the SKU stored below never counts as current.
    if (bundle.has_bundle_offer_sku() && bundle.bundle_offer_expiration() != 0) {
        end = Date{toInt64(bundle.bundle_offer_expiration())};
    }
    // Set ahead of setBundleOffers, so that a listener to its event finds the flag in place. The
    // flag is set even when setBundleOffers returns early for a player on too low a hole.
    if (bundle.new_bundle_available()) LocalStorage::setCanTriggerNewBundle(true);
    setBundleOffers(bundle.bundle_segment_id(), bundle.bundle_offer_sku(), end);
}

void setPowerupStoreOffers(int tier) {
    state().PowerupStoreTier = tier;
    announce(GameEvents::SEGMENTATION_POWERUP_UPDATED);
}

int getPowerupStoreOfferTier() {
    return state().PowerupStoreTier;
}

std::vector<std::string> getPowerupStoreOffers() {
    return getPowerupStoreOffersByID(getPowerupStoreOfferTier());
}

std::vector<std::string> getPowerupStoreOffersByID(int tier) {
    return suffixesOfTier(GameSettings::PowerupStoreTiers, tier);
}

// Looks up the same stored tier as the power-up offers, but in the TokenOnlyTiers table, so one
// setPowerupStoreOffers call moves both lists.
std::vector<std::string> getTokenStoreOffers() {
    return getTokenStoreOffersByID(getPowerupStoreOfferTier());
}

std::vector<std::string> getTokenStoreOffersByID(int tier) {
    return suffixesOfTier(GameSettings::TokenOnlyTiers, tier);
}

std::vector<std::string> getTokenBundleStoreOffers() {
    return getTokenStoreOffers();
}

std::vector<std::string> getTokenBundleStoreOffersByID(int tier) {
    return getTokenStoreOffersByID(tier);
}

// An early return leaves the former offer stored and sends no event. clear() relies on the hole
// being read here: it puts the old hole number back before it ends the offer through this call.
void setBundleOffers(int tier, const std::string& sku, std::optional<Date> end) {
    if (getCurrentHoleID() < GameSettings::BundleOffersUnlockHole) return;
    state().SegmentedBundle = tier;
    state().SegmentedBundleSku = sku;
    state().SegmentedBundleExpiration = end;
    announce(GameEvents::SEGMENTATION_BUNDLE_UPDATED);
}

int getBundleOfferTier() {
    return state().SegmentedBundle;
}

std::optional<Date> getBundleOfferExpiration() {
    return state().SegmentedBundleExpiration;
}

// The last millisecond still counts: with an end of 5000 the offer is current at 5000 and over at
// 5001. Nothing erases the fields when time runs out, so getBundleOfferTier() and
// getBundleOfferExpiration() go on returning the old values.
bool isOfferCurrent() {
    const std::optional<Date> end = getBundleOfferExpiration();
    return !state().SegmentedBundleSku.empty() && end && now() <= *end;
}

std::string getBundleOfferSku() {
    if (!isOfferCurrent()) return {};
    const std::string& sku = state().SegmentedBundleSku;
    const std::string& group = GameSettings::SegmentedBundleGroup;
    if (group.empty() || group == CONTROL_GROUP) return sku;
    const std::string variant = sku + "_" + Text::asciiLower(group);
    // For the SKU `pack` and the group `B` this looks for `pack_b`, and falls back to `pack` when
    // no such product is known.
    return InAppPurchase::getProductBySKU(variant) == InAppPurchase::InvalidProduct() ? sku : variant;
}

bool getShouldShowTestIAPStore() {
    return state().ShouldShowTestIAPStore;
}

void setShouldShowTestIAPStore(bool show) {
    state().ShouldShowTestIAPStore = show;
}

} // namespace PlayerItems
