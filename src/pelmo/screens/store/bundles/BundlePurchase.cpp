// The steps around buying a bundle, wherever it is offered.
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/store/bundles/BundleUtils.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/items/DispensePowerupCards.h"

namespace BundleUtils {
namespace {

// Carries out the side effects around a bundle purchase: on the hole's store, the standing offer,
// the dealing of cards and analytics. Steps that touch the store look it up afresh through one
// helper and skip it when no game is in play. No state is kept here between calls.
constexpr double DECK_START_SCALE = 0.3;

Ref<StoreInHoleBase> storeInPlay() {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    // Null without a board, and also once its game is over, so callers must check the result.
    return board && !board->GameOver ? board->Store : nullptr;
}

} // namespace

void setPauseStoreItems(const Contents& contents, bool pause) {
    const auto store = storeInPlay();
    if (!store) return;
    for (const Item& item : contents)
        pause ? store->pauseStoreItemDisplayUpdate(item.id) : store->unpauseStoreItemDisplayUpdate(item.id, false);
}

void withdrawOffer(const Callback<>& onComplete) {
    // Cleared before the store is looked up, so the offer ends even when no hole is in play.
    PlayerItems::setBundleOffers(-1, {}, std::nullopt);
    const auto store = storeInPlay();
    // With no entry to remove, the completion runs at once, inside this call.
    if (!store || !store->getStoreItem(PremiumItems::ITEMID_STOREBUNDLE)) return onComplete();
    store->removeItemFromStore(PremiumItems::ITEMID_STOREBUNDLE, onComplete);
}

void dispense(const Contents& contents, const Callback<>& onComplete) {
    std::vector<int> ids;
    std::vector<int> quantities;
    // Both lists grow together, so one index names an item and its count.
    for (const auto& [id, quantity] : contents) {
        ids.push_back(id);
        quantities.push_back(quantity);
    }
    make<DispensePowerupCards>(ids, quantities,
                               DispenseOptions{.startingScale = DECK_START_SCALE, .onComplete = onComplete.retained()});
}

void logPurchase(const std::string& sku, const std::string& location, bool success) {
    EventUtils::customEvent(sku, 1, EventUtils::getCurrentHoleID(), "economy", "bundle_offer", "bundle_purchase",
                            Value::Object{{"location", location}, {"purchase", success ? "1" : "0"}});
}

} // namespace BundleUtils
