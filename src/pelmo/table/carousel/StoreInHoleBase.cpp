/*
 * Keeps the row of store entries, the hint waiting in the top bar's queue and the power-up in
 * play. startPowerup or startFreePowerup creates the power-up, and setPowerupHit later offers it
 * the card that was hit, paying on the first accepted hit unless it was free. Entries are looked
 * up by item id for each request, and a request for an absent item is ignored. After cleanup,
 * _cleanedUp stops further power-ups from starting.
 */
#include "pelmo/table/carousel/StoreInHoleBase.h"

#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"
#include "pelmo/table/hud/CardFrame.h"
#include "pelmo/table/powerups/PremiumPowerupBase.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {
constexpr double XRAY_DELAY = 0.4;
}

StoreInHoleBase::StoreInHoleBase()
    : _storeItemContainer(make<GlimElementContainer>()) {}

StoreInHoleBase::~StoreInHoleBase() = default;

void StoreInHoleBase::cleanup() {
    // Set first, so that a callback run by the steps below, or the delayed X-ray, can't start a
    // power-up on a store being taken down.
    _cleanedUp = true;
    hidePowerup();
    _available = false;
    removeEntries();
    removeChildren();
    removeFromParent();
}

// ---- The entries

std::vector<Ref<StoreInHoleItemBase>> StoreInHoleBase::entries() const {
    std::vector<Ref<StoreInHoleItemBase>> row;
    for (const auto& child : _storeItemContainer->children()) row.push_back(child.as<StoreInHoleItemBase>());
    return row;
}

void StoreInHoleBase::removeEntries() {
    // entries() returns a copy of the row, so an entry that leaves the container during its own
    // cleanup does not upset the loop.
    for (const auto& entry : entries()) entry->cleanup();
    _storeItemContainer->removeChildren();
}

void StoreInHoleBase::resetIconStates() {
    // The old entries are cleaned up and dropped before new ones are made; a Ref to an entry kept
    // from before no longer belongs to the row.
    removeEntries();
    initStoreItems();
}

Ref<StoreInHoleItemBase> StoreInHoleBase::getStoreItem(int itemID) const {
    for (const auto& entry : entries()) {
        if (entry->itemID() == itemID) return entry;
    }
    return {};
}

Ref<StoreInHoleItemBase> StoreInHoleBase::getStoreItemInPolePosition() const {
    if (_storeItemContainer->numChildren() == 0) return {};
    return _storeItemContainer->getChildAt(0).as<StoreInHoleItemBase>();
}

bool StoreInHoleBase::isTutorialHole() const {
    return std::ranges::any_of(entries(), [](const auto& entry) { return entry->isTutorial(); });
}

bool StoreInHoleBase::hasAvailablePowerup() const {
    // An empty row gives false.
    return std::ranges::any_of(entries(), [](const auto& entry) { return !entry->isLocked(); });
}

bool StoreInHoleBase::hasGreatShotsAvailable() const {
    // Tells only that the entry is in the row; it may be locked or have no units.
    return static_cast<bool>(getStoreItem(PremiumItems::ITEMID_GREATSHOT));
}

void StoreInHoleBase::setStoreItemEnabled(bool enabled, int itemID) {
    if (const auto entry = getStoreItem(itemID)) enabled ? entry->enable() : entry->disable();
}

void StoreInHoleBase::setStoreItemInUse(bool inUse, int itemID) {
    if (const auto entry = getStoreItem(itemID)) entry->setInUse(inUse);
}

void StoreInHoleBase::pauseStoreItemDisplayUpdate(int itemID) {
    if (const auto entry = getStoreItem(itemID)) entry->pauseDisplayUpdate();
}

void StoreInHoleBase::unpauseStoreItemDisplayUpdate(int itemID, bool update) {
    if (const auto entry = getStoreItem(itemID)) entry->unpauseDisplayUpdate(update);
}

bool StoreInHoleBase::isStoreItemDisplayUpdatePaused(int itemID) const {
    const auto entry = getStoreItem(itemID);
    // An absent item counts as not paused.
    return entry && entry->isDisplayPaused();
}

// ---- The hint

void StoreInHoleBase::queueDropdownDialog(const std::string& text) {
    if (!_currPowerup || text.empty()) return;
    // At most one hint of this store waits in the queue, so a new one replaces the one before.
    dequeueDropdownDialog();
    // The retry goes through this method from the top, so the power-up and the panel are checked
    // anew when it runs.
    if (_dropdownDialogShowing) return hideDropdownDialog({this, [this, text] { queueDropdownDialog(text); }});
    // A hint belongs to the open panel.
    if (!StoreInHoleItemDialogBase::isShowing()) return;
    _dropdownDialogQueueID =
        TopBarMessageQueue::addToQueue({this, [this, text] { showDropdownDialog(text); }},
                                       {this, [this] { hideDropdownDialog(); }}, TopBarMessageQueue::HIGH_PRIORITY);
}

void StoreInHoleBase::queueDropdownTutorialDialog(int itemID) {
    // The tutorial text is for an item that the player can use now; with none held, no hint is
    // queued.
    if (PlayerItems::getInventoryItemCount(itemID) > 0) queueDropdownDialog(getStoreItemTutorialText(itemID));
}

void StoreInHoleBase::queueDropdownLockedDialog(int itemID) {
    queueDropdownDialog(getStoreItemLockedText(itemID));
}

void StoreInHoleBase::queueDropdownUnavailableDialog(int itemID) {
    queueDropdownDialog(getStoreItemUnavailableText(itemID));
}

void StoreInHoleBase::queueDropdownBurnDialog(int itemID) {
    queueDropdownDialog(getStoreItemBurnFreePowerupText(itemID));
}

void StoreInHoleBase::dequeueDropdownDialog() {
    // The id is cleared before the removal, so a second call, even one made from within
    // removeFromQueue, finds nothing to remove.
    if (const auto id = std::exchange(_dropdownDialogQueueID, std::nullopt)) TopBarMessageQueue::removeFromQueue(*id);
}

void StoreInHoleBase::hideDropdownDialog(const Callback<>&) {
    dequeueDropdownDialog();
    // The hint had the place of the out-of-cards screen's quit button.
    const auto& board = TolvanePelmo::CurrentBoard;
    // The button comes back only if the fail screen is open, the deck is limited and empty, and
    // the suggested move is the draw button itself.
    if (board && HoleScreens::port().holeFailScreenOpen() && board->isLimitedDeck() && board->Draw->length() == 0 &&
        board->findSuggestedMove() == board->DrawButton) {
        HoleScreens::port().showHoleFailQuitButton();
    }
}

// ---- The power-up in play

void StoreInHoleBase::startPowerup(int itemID) {
    if (_cleanedUp) return;
    // X-ray creates no power-up object and leaves _currPowerup alone: it runs in the card frame,
    // so card hits are not routed to it.
    if (itemID == PremiumItems::ITEMID_XRAY) return TimeMan::callAfter({this, &StoreInHoleBase::startXRay}, XRAY_DELAY);
    const Ref<PremiumPowerupBase> powerup = PremiumPowerupBase::create(itemID);
    if (!powerup) return;
    // Stored before start, so that a call back into the store from there finds this power-up and
    // the right free flag. When create gives nothing, the former state stays.
    _currPowerup = powerup;
    _currPowerupFree = false;
    powerup->start();
}

void StoreInHoleBase::startFreePowerup(int itemID) {
    if (_cleanedUp) return;
    const Ref<PremiumPowerupBase> powerup = PremiumPowerupBase::create(itemID);
    if (!powerup) return;
    _currPowerup = powerup;
    // Makes setPowerupHit skip consumePowerup, so no unit is taken from an entry in the row.
    _currPowerupFree = true;
    powerup->makeGift();
    powerup->start();
}

void StoreInHoleBase::startXRay() {
    // Checked again because the store may have been cleaned up during the 0.4 second delay.
    if (!_cleanedUp) TolvanePelmo::CurrentBoard->cardFrame()->xRayStart({this, &StoreInHoleBase::enableStore});
}

void StoreInHoleBase::hidePowerup(const Callback<>& onHideComplete) {
    const auto powerup = _currPowerup;
    // A started power-up is not interrupted: the callback runs at once and the power-up goes on.
    // The local Ref keeps the object alive through stop, even if that resets _currPowerup.
    if (!powerup || powerup->started()) return onHideComplete();
    powerup->stop(onHideComplete);
}

// True means that the hit belonged to the power-up and must not be played as a normal move. That
// includes a hit whose payment failed: the panel closes and the card is left alone.
bool StoreInHoleBase::setPowerupHit(const Ref<GameCard>& card) {
    const auto powerup = _currPowerup;
    if (!powerup) return false;
    if (!powerup->canPlayCard(card)) {
        // A card that the power-up can't take closes the panel, and false hands the hit back to
        // the caller.
        StoreInHoleItemDialogBase::closeOpenPanel();
        return false;
    }
    // Already paid for, so later hits go straight to the power-up without spending another unit.
    if (powerup->started()) {
        powerup->onCardHit(card);
        return true;
    }
    if (_currPowerupFree || consumePowerup()) {
        // The entry is marked and the store disabled before the power-up acts on the card, so no
        // other item can be chosen meanwhile.
        onItemUsed(powerup->itemID());
        powerup->onCardHit(card);
    }
    StoreInHoleItemDialogBase::closeOpenPanel();
    return true;
}

bool StoreInHoleBase::consumePowerup() {
    if (!_currPowerup) return false;
    const auto entry = getStoreItem(_currPowerup->itemID());
    // An item without an entry in the row can't be paid for, which counts as a failure.
    return entry && entry->consumePowerup();
}

void StoreInHoleBase::onItemUsed(int itemID) {
    setStoreItemInUse(true, itemID);
    disableStore();
}

void StoreInHoleBase::resetCurrentPowerup() {
    // Only lets go of the power-up; it is not stopped here. The free flag goes with it, as it
    // describes that object.
    _currPowerup = nullptr;
    _currPowerupFree = false;
}

// The argument reads opposite to the name: false locks the store and the draw pile, and true gives
// both back. Without a board only the store changes.
void StoreInHoleBase::setGameLockout(bool enable) {
    setInteractive(enable);
    if (const auto& board = TolvanePelmo::CurrentBoard) board->setDrawClickable(enable);
}
