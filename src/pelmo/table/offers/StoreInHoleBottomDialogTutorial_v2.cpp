// The introduction of a power-up on the hole where it unlocks; closing it gives a free one, and arms it.
#include "pelmo/table/offers/StoreInHoleBottomDialogTutorial_v2.h"

#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"

namespace {

using PremiumItems::ITEMID_RUDORODA;

void onPictureLanded(int itemID) {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    if (board && board->Store && itemID != ITEMID_RUDORODA) {
        PlayerItems::addFreeItemToInventory(itemID, 1);
        board->Store->showStoreItemDialog(itemID, true, true);
    }
    TolvanePelmo::Singleton().dispatchEvent(PlayerItemsEvent(
        PlayerItemsEvent::ItemUpdateEvent, {.ID = itemID, .Quantity = PlayerItems::getInventoryItemCount(itemID)}));
}

} // namespace

Ref<StoreInHoleBottomDialogTutorial_v2> StoreInHoleBottomDialogTutorial_v2::show(int itemID, const Callback<>& onClose,
                                                                                 const Callback<>& onShow) {
    const auto tutorial = make<StoreInHoleBottomDialogTutorial_v2>(itemID, onClose);
    tutorial->show(onShow);
    return tutorial;
}

void StoreInHoleBottomDialogTutorial_v2::closeOpenDialog() {
    if (const auto tutorial = dialog()) tutorial->close();
}

void StoreInHoleBottomDialogTutorial_v2::close(const Callback<>& onClose) {
    if (!isClosing()) handOver();
    NewItemDialog::close(onClose);
}

void StoreInHoleBottomDialogTutorial_v2::handOver() {
    const bool firstTime = !Settings::hasSeenPowerupTutorial(_itemID);
    if (firstTime) Settings::setSeen(Settings::getTutorialSeenBitForPowerup(_itemID));
    if (_itemID == ITEMID_RUDORODA && !(firstTime && PlayerItems::getInventoryItemCount(_itemID) > 0)) return;
    spinArcItems({}, [itemID = _itemID] { onPictureLanded(itemID); });
}
