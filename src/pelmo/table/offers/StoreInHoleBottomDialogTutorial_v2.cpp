// The introduction of a power-up on the hole where it unlocks; closing it the first time gives a free one, and arms it.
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

// The free unit comes with the first close only: the lesson shows again on each visit of its hole until the player
// has passed it, and a gift at each would be a free power-up for walking in and out.
void onPictureLanded(int itemID, bool firstTime) {
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    if (board && board->Store && itemID != ITEMID_RUDORODA) {
        if (firstTime) PlayerItems::addFreeItemToInventory(itemID, 1);
        if (PlayerItems::getInventoryItemCount(itemID) > 0) board->Store->showStoreItemDialog(itemID, true, true);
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
    spinArcItems({}, [itemID = _itemID, firstTime] { onPictureLanded(itemID, firstTime); });
}
