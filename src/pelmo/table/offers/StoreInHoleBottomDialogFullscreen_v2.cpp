// The pop-up over a hole that sells one power-up for tokens.
#include "pelmo/table/offers/StoreInHoleBottomDialogFullscreen_v2.h"

#include "messages/proto/store.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/InAppProduct.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "zeph/Util.h"

namespace {

// Sells one power-up over a hole. The static show() refreshes the products before it opens a
// dialog, the button starts the purchase, and onPurchase() either lets the player try again or
// sends the pictures flying and closes. The store's display of the item is paused while the
// purchase runs. The flag below is shared by all calls of the static show(), so only one waits at
// a time.
bool waitingForServer = false;

Ref<StoreInHoleBase> store() {
    return TolvanePelmo::CurrentBoard ? TolvanePelmo::CurrentBoard->Store : nullptr;
}

void onPicturesLanded(int itemID) {
    if (!store()) return;
    store()->unpauseStoreItemDisplayUpdate(itemID, true);
    // A bought power-up leads on to the store's dialog for it if the inventory holds one; the
    // extra cards do not.
    if (itemID != PremiumItems::ITEMID_PLUS5 && PlayerItems::getInventoryItemCount(itemID) > 0)
        store()->showStoreItemDialog(itemID);
}

} // namespace

void StoreInHoleBottomDialogFullscreen_v2::show(int itemID, const Callback<>& onClose, const Callback<>& onShow) {
    // The exchange returns the old value: the first call gets false and goes on, and later ones
    // get true and are dropped, callbacks included, until the answer clears the flag.
    if (std::exchange(waitingForServer, true)) return;
    InAppPurchase::updateStoreProducts(false, [itemID, onClose = onClose.retained(), onShow = onShow.retained()] {
        waitingForServer = false;
        make<StoreInHoleBottomDialogFullscreen_v2>(itemID, onClose)->show(onShow);
    });
}

void StoreInHoleBottomDialogFullscreen_v2::closeOpenDialog() {
    if (const auto offer = dialog()) offer->close();
}

StoreInHoleBottomDialogFullscreen_v2::StoreInHoleBottomDialogFullscreen_v2(int itemID, const Callback<>& onClose)
    : ItemDialogBase_v2(itemID, "link_dialog_singleStore", onClose) {
    if (const msg::PremiumItem* item = PremiumItems::getItem(itemID))
        _product = InAppPurchase::getProductBySKU(item->sku());
    // The invalid product is turned into an empty reference, so the other methods need only one
    // test for an item that is not sold.
    if (_product == InAppPurchase::InvalidProduct()) _product.reset();
    _hudState = make<HUDState>(this, false, false);
}

void StoreInHoleBottomDialogFullscreen_v2::customizeMOD(NewDialogModList& mod) {
    mod.hideElement("inst_watchButton");
}

int StoreInHoleBottomDialogFullscreen_v2::quantity() const {
    return _product ? _product->quantity : 0;
}

std::string StoreInHoleBottomDialogFullscreen_v2::buttonText() const {
    return _product ? Util::numberFormat(_product->tokenPrice()) : L["NOT_AVAILABLE"];
}

void StoreInHoleBottomDialogFullscreen_v2::onButtonClicked() {
    if (isClosing() || !interactive()) return;
    if (!_product) return close();
    setInteractive(false);
    // Paired with the call in onPurchase(), which lifts the pause on failure as well as on
    // success.
    if (store()) store()->pauseStoreItemDisplayUpdate(_itemID);
    InAppPurchase::buyProduct(_product->SKU, {this, &StoreInHoleBottomDialogFullscreen_v2::onPurchase});
}

void StoreInHoleBottomDialogFullscreen_v2::onPurchase(bool success) {
    if (store()) store()->unpauseStoreItemDisplayUpdate(_itemID, false);
    if (!success) return setInteractive(true);
    // The item's number is copied into the callback, since the dialog closes at once and may be
    // gone when the pictures land.
    spinArcItems(
        {}, [itemID = _itemID] { onPicturesLanded(itemID); }, STAGGER_TIME);
    close();
}
