// Choosing the token packs.
#include "pelmo/screens/store/tokens/TokenShelf.h"

#include "base/Numbers.h"
#include "messages/proto/perks.pb.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"

#include <algorithm>

namespace {

using Product = Ref<InAppProduct>;
using Packs = std::vector<Product>;
using Tag = TokenShelf::Tag;

constexpr int SIZE_MEDIUM = TokenShelf::SIZE_MEDIUM;
constexpr int SIZE_LARGE = TokenShelf::SIZE_LARGE;

// A pack without a quantities list counts its plain quantity. Otherwise the quantity is multiplied
// by the first entry of the list: a quantity of 10 with a first entry of 3 gives 30 tokens.
int tokenCount(const InAppProduct& pack) {
    return pack.quantities.empty() ? pack.quantity : wrappingMultiply(pack.quantity, pack.quantities.front());
}

// Takes the first match in list order, so the result is the smallest sufficient pack only while
// the packs ascend in quantity. With `tokens` at 0 it simply gives the pack at `from`. A `from`
// past the end gives an empty result, so callers need no range check.
std::optional<int> firstCovering(const Packs& packs, int tokens, int from = 0) {
    for (int index = from; index < std::ssize(packs); ++index) {
        if (packs[index]->quantity >= tokens) return index;
    }
    return std::nullopt;
}

// Zero or negative once the balance covers the price; a search with such a value stops at the
// first pack.
int shortfall(const InAppProduct& wanted) {
    return wanted.tokenPrice() - PlayerItems::getTokens();
}

// A plain resize would lengthen a shorter list with empty references, which the code that fills
// the slots dereferences.
void keepFirst(Packs& packs, int count) {
    if (std::ssize(packs) > count) packs.resize(count);
}

// ---- Plain packs

Packs packsForShortfall(Packs packs, const InAppProduct& wanted) {
    // How many packs can go from the front while three remain. With six packs that is 3: if the
    // first pack to cover the shortfall has index 4, only three are dropped and the shelf shows 3,
    // 4 and 5. If no pack covers it, nothing is dropped and the first three are shown. The cast
    // keeps the subtraction signed, since two packs minus three would otherwise wrap to a huge
    // count.
    const int spare = std::max(static_cast<int>(packs.size()) - SIZE_MEDIUM, 0);
    packs.erase(packs.begin(), packs.begin() + std::min(firstCovering(packs, shortfall(wanted)).value_or(0), spare));
    keepFirst(packs, SIZE_MEDIUM);
    return packs;
}

// The suffixes filter the packs only when there are more than fit; a short list is shown as it is.
// What survives keeps the order of the pack list, not that of the suffixes, and may be fewer than
// `size`.
Packs packsForTier(Packs packs, const std::vector<std::string>& suffixes, int size) {
    if (!suffixes.empty() && std::ssize(packs) > size) {
        std::erase_if(packs, [&](const Product& pack) {
            return std::ranges::none_of(suffixes, [&](const std::string& suffix) {
                return pack->SKU == InAppPurchase::SKU_TOKEN_PACK + suffix;
            });
        });
    }
    keepFirst(packs, size);
    return packs;
}

// A result of -1 matches no slot, so a tier without an entry leaves every pack without the popular
// tag.
int popularIndex(int tier) {
    for (const Value& entry : GameSettings::TokenStorePopular.items()) {
        if (entry["tier"].asInt() == tier) return entry["popularIndex"].asInt(-1);
    }
    return -1;
}

// An instant bonus wins over the special bundle, even when the pack is the special itself.
Tag offerTag(const Product& pack, const Product& special) {
    const msg::PerkBuff* buff = pack->hasBonusItem() ? BuffDefHandler::getBuff(pack->bonusItem()) : nullptr;
    if (buff && buff->instant()) return Tag::Bonus;
    return pack == special ? Tag::SpecialBundle : Tag::None;
}

// The shelf without bundled items. The packs must be final before the tags are worked out, because
// the tags go by position and by identity with `special`.
TokenShelf tokenShelf(const Product& wanted, const Product& special, bool specialIsTokensOnly) {
    TokenShelf shelf;
    const std::vector<std::string> suffixes = PlayerItems::getTokenStoreOffers();
    // Five slots need exactly five suffixes and no wanted product; four or six suffixes leave the
    // layout at three.
    if (!wanted && std::ssize(suffixes) == SIZE_LARGE) shelf.size = SIZE_LARGE;
    Packs packs = InAppPurchase::getTokenProducts();
    packs = wanted ? packsForShortfall(packs, *wanted) : packsForTier(packs, suffixes, shelf.size);
    if (specialIsTokensOnly) {
        // `special` is dereferenced here, so it must be set whenever `specialIsTokensOnly` is.
        // Only the first pack of the same price gives way; without one the special is not shown.
        const auto samePrice =
            std::ranges::find(packs, special->priceInCents(), [](const Product& pack) { return pack->priceInCents(); });
        if (samePrice != packs.end()) *samePrice = special;
    }

    const int tier = PlayerItems::getPowerupStoreOfferTier();
    const bool praised = !special && tier > -1;
    // The last pack shown, so index 2 of three. An empty list gives -1, which again matches
    // nothing.
    const int bestValue = praised && GameSettings::ShowBestValue ? static_cast<int>(packs.size()) - 1 : -1;
    const int popular = praised && !wanted && GameSettings::ShowMostPopular ? popularIndex(tier) : -1;
    // The order of the tests is the priority: a slot has one tag, and the offer's own tag hides a
    // sale, which hides best value, which hides most popular.
    const auto tagAt = [&](int index) {
        if (const Tag tag = offerTag(packs[index], special); tag != Tag::None) return tag;
        if (packs[index]->SKU == GameSettings::OnSaleIAP) return Tag::OnSale;
        if (index == bestValue) return Tag::BestValue;
        return index == popular ? Tag::MostPopular : Tag::None;
    };
    for (int index = 0; index < std::ssize(packs); ++index) {
        shelf.slots.push_back({.pack = packs[index], .tokens = tokenCount(*packs[index]), .tag = tagAt(index)});
    }
    return shelf;
}

// ---- Packs that come with the wanted product

bool canBundle(const Product& wanted) {
    // The test for an empty `wanted` comes first because the later ones dereference it, and
    // bundleShelf relies on it too. The tier must lie above the setting: with a maximum of 2, tier
    // 2 gets plain packs and tier 3 gets bundles.
    return wanted && !GameSettings::ForceTokenOnlyStore &&
           PlayerItems::getPowerupStoreOfferTier() > GameSettings::MaxSegmentForInHoleTokenOnlyStore &&
           PremiumItems::getItemBySKU(wanted->SKU) && wanted->SKU != InAppProduct::SKU_TICKETS_REFILL;
}

// "joker" is followed by "joker_b", and that by "joker_c".
Product nextSize(const Product& product) {
    // Empty in gives empty out, so calls can be nested to reach the size after next.
    if (!product) return {};
    const std::string& sku = product->SKU;
    const size_t mark = sku.find('_');
    // Without an underscore the whole SKU is the base and 'b' is added. For "joker_b" the base is
    // "joker", and 'b' + 1 makes 'c'. Only the first underscore counts.
    const char letter = mark == std::string::npos ? 'b' : static_cast<char>(sku[mark + 1] + 1);
    const Product next = InAppPurchase::getProductBySKU(sku.substr(0, mark) + '_' + letter);
    return next == InAppPurchase::InvalidProduct() ? nullptr : next;
}

// The same pack may appear twice in `shown`, once for the shortfall and once for the full price.
struct Picks {
    Packs shown;
    // Those that were chosen because they cover the price of an item.
    Packs covering;
};

// With packs of 10, 50, 120, 200, 500 and 1000, a balance of 80 and a price of 100, the shortfall
// of 20 picks 50. The full price picks 120, and the pack after it, 200, follows. Larger sizes at
// 250 and 600 then add 500 and 1000, which makes five.
Picks pickAround(const Packs& packs, const InAppProduct& wanted, const Packs& largerSizes) {
    Picks picks;
    const std::optional<int> smallest = firstCovering(packs, shortfall(wanted));
    if (smallest) picks.shown.push_back(packs[*smallest]);
    // This start matters only when no pack covers the full price, since a successful pick moves
    // `next` just past itself.
    int next = smallest.value_or(0) + 2;
    const auto pick = [&](std::optional<int> index) {
        if (!index) return false;
        picks.shown.push_back(packs[*index]);
        picks.covering.push_back(packs[*index]);
        next = *index + 1;
        return true;
    };
    if (pick(firstCovering(packs, wanted.tokenPrice()))) pick(firstCovering(packs, 0, next));
    for (const Product& size : largerSizes) pick(firstCovering(packs, size->tokenPrice(), next));
    return picks;
}

TokenShelf bundleShelf(const Product& wanted, const Product& special, bool specialIsTokensOnly) {
    TokenShelf shelf;
    shelf.bundleStyle = true;
    Packs largerSizes{nextSize(wanted), nextSize(nextSize(wanted))};
    // Both larger sizes or neither: the second is empty whenever the first is.
    if (!largerSizes.back()) largerSizes.clear();

    const Packs packs = InAppPurchase::getTokenProducts();
    // When all packs fit there is nothing to choose. They are all shown, and with `covering` empty
    // none of them carries an item.
    const bool choice = packs.size() > SIZE_MEDIUM + largerSizes.size();
    Picks picks = choice ? pickAround(packs, *wanted, largerSizes) : Picks{packs, {}};
    // Four picks are cut to three. Five can only come about when both larger sizes exist, which
    // keeps the index into `largerSizes` below in range.
    shelf.size = std::ssize(picks.shown) == SIZE_LARGE ? SIZE_LARGE : SIZE_MEDIUM;
    keepFirst(picks.shown, shelf.size);
    if (specialIsTokensOnly) {
        const auto samePrice = [&](const Product& pack) { return pack->priceInCents() == special->priceInCents(); };
        // Replaced in both lists, or the special would no longer be found among the covering packs
        // and would lose its item.
        std::ranges::replace_if(picks.shown, samePrice, special);
        std::ranges::replace_if(picks.covering, samePrice, special);
    }

    for (int index = 0; index < std::ssize(picks.shown); ++index) {
        const Product& pack = picks.shown[index];
        TokenShelf::Slot slot{.pack = pack, .tokens = tokenCount(*pack), .tag = offerTag(pack, special)};
        // The first three slots go with the wanted product, the fourth and fifth with its two
        // larger sizes.
        const Product& item = index < SIZE_MEDIUM ? wanted : largerSizes[index - SIZE_MEDIUM];
        // Of a pack shown twice, only the later slot gets the item; the earlier one sells the
        // tokens alone.
        const bool comesAgain = std::count(picks.shown.begin() + index + 1, picks.shown.end(), pack) > 0;
        if (std::count(picks.covering.begin(), picks.covering.end(), pack) > 0 && !comesAgain &&
            slot.tokens >= item->tokenPrice()) {
            slot.item = item;
            // A pack of 120 with an item at 100 leaves 20 to show.
            slot.tokens -= item->tokenPrice();
        }
        shelf.slots.push_back(slot);
    }
    return shelf;
}

} // namespace

TokenShelf TokenShelf::choose(const Product& wanted, const Product& special, bool specialIsTokensOnly) {
    return (canBundle(wanted) ? bundleShelf : tokenShelf)(wanted, special, specialIsTokensOnly);
}

bool TokenShelf::holds(const Product& product) const {
    return std::ranges::any_of(slots, [&](const Slot& slot) { return slot.pack == product; });
}
