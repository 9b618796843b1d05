// The power-up carousel, its free slot and its item panel.
#include "drive/session/EnterHole.h"
#include "gallery/Screen.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/offers/StoreInHoleBottomDialogTutorial_v2.h"
#include "pelmo/ui/dialogs/DialogBase.h"

using namespace PremiumItems;

namespace {

// It unlocks the flip side.
constexpr int HOLE = 22;

// Common start of every screen here: enters the hole, waits until play takes taps, and returns the
// board's store. The board is read only after enterHole, so that it is the one of this hole.
Ref<StoreInHoleBase> openStore(drive::Session& session) {
    Settings::setSeen(Settings::TUTORIAL_FREE_POWERUP);
    for (const auto& [id, units] : {std::pair{ITEMID_RUDORODA, 12}, {ITEMID_FLIPSIDE, 2}}) {
        // Adds only when none is left, so the screens that share this function don't pile up
        // units: a second call that finds 12 leaves them at 12.
        if (PlayerItems::getInventoryItemCount(id) == 0) PlayerItems::addItemToInventory(id, units);
    }
    drive::enterHole(session, HOLE);
    const Ref<GameBoard> board = TolvanePelmo::CurrentBoard;
    // Closes dialogs as well as testing for them. A poll that closes some fails, and a later one
    // passes once none was open and the board runs. closeAll stands first so that it happens on
    // each poll, even before the board runs.
    const auto takesTaps = [&] { return DialogBase::closeAll() == 0 && board->Running; };
    if (!session.waitUntil(takesTaps, 20)) throw drive::Failure("play did not begin");
    session.wait(1);
    return board->Store;
}

Screen::Step panelOf(int itemID) {
    return [itemID](drive::Session& session) {
        openStore(session)->showStoreItemDialog(itemID);
        session.wait(1);
    };
}

void winFreeCard(drive::Session& session) {
    openStore(session)->movePowerupCardToFreeSlot(ITEMID_SHUFFLE, GameBoard::DRAW_X, GameBoard::DECK_Y);
    session.wait(1);
}

// The first card takes the free slot, so the second finds it occupied. Between the two moves only
// the overflow tutorial's bit is cleared, and the other tutorials keep theirs.
void loseFreeCard(drive::Session& session) {
    winFreeCard(session);
    Settings::TutorialBits &= ~(1u << Settings::TUTORIAL_FREE_POWERUP_OVERFLOW);
    TolvanePelmo::CurrentBoard->Store->movePowerupCardToFreeSlot(ITEMID_BULLSEYE, GameBoard::DRAW_X, GameBoard::DECK_Y);
    session.wait(1);
}

void leave() {
    drive::leaveHole();
}

const Screen freeCard("carousel-free-card", &winFreeCard, &leave);
const Screen lostCard("carousel-free-card-lost", &loseFreeCard, &leave);
// Held because openStore sees to it that there is a flip side in the inventory; it adds no
// bullseye or joker for the two panels below.
const Screen held("carousel-held", panelOf(ITEMID_FLIPSIDE), &leave);
const Screen forSale("carousel-for-sale", panelOf(ITEMID_BULLSEYE), &leave);
const Screen locked("carousel-locked", panelOf(ITEMID_JOKER), &leave);
// Named to come after the screens of the table: each hole played before those moves on what a later hole shows.
const Screen greatShot("table-panel-super-streak", panelOf(ITEMID_GREATSHOT), &leave);
const Screen firstUse(
    "table-panel-first-use",
    [](drive::Session& session) {
        // Called for the hole it enters; the store it returns isn't needed, as the tutorial is
        // opened by item id.
        openStore(session);
        StoreInHoleBottomDialogTutorial_v2::show(ITEMID_RUDORODA);
        session.wait(1);
    },
    &leave);

} // namespace
