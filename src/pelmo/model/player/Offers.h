// The store offers of the segment in which the server has put the player.
#pragma once

#include "base/Value.h"

#include <optional>

namespace msg {
class SegmentReply;
}

namespace PlayerItems {

void setSegmentData(const msg::SegmentReply& reply);

// ---- Pack sizes ("SegmentationPowerupUpdated"). The lists hold SKU suffixes, such as "" and "_b".

// -1 is the single offer.
void setPowerupStoreOffers(int tier);
int getPowerupStoreOfferTier();
std::vector<std::string> getPowerupStoreOffers();
std::vector<std::string> getPowerupStoreOffersByID(int tier);
std::vector<std::string> getTokenStoreOffers();
std::vector<std::string> getTokenStoreOffersByID(int tier);
std::vector<std::string> getTokenBundleStoreOffers();
std::vector<std::string> getTokenBundleStoreOffersByID(int tier);

// ---- The bundle offer ("SegmentationBundleUpdated"; its running out is not announced)

// Does nothing until the player has reached the hole that unlocks bundles. (-1, "", {}) ends the offer.
void setBundleOffers(int tier, const std::string& sku, std::optional<Date> end);
int getBundleOfferTier();
std::optional<Date> getBundleOfferExpiration();
bool isOfferCurrent();
// The variant for the player's test group, where there is one. Empty unless the offer is current.
std::string getBundleOfferSku();

bool getShouldShowTestIAPStore();
void setShouldShowTestIAPStore(bool show);

} // namespace PlayerItems
