/*
 * Runs an item panel from construction to disarming, with one weak reference to the panel now
 * open. The constructor retires the previous panel and starts listening; show() puts a full-screen
 * mask and then the panel on the UI layer, blocks drawing and arms the power-up through the
 * board's store. Closing goes the other way in two steps: close() asks the store to hide the
 * power-up, and onPrevisHide() finishes once that is done. cleanup() releases the same things
 * without running the owner's callback.
 */
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"

#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimTarget.h"
#include "messages/proto/store.pb.h"
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "zeph/AppBase.h"
#include "zeph/UtilDisplay.h"

namespace {

WeakRef<StoreInHoleItemDialogBase> openPanel;

// Empty when there is no board or the board has no store, so callers test the result.
Ref<StoreInHoleBase> boardStore() {
    return TolvanePelmo::CurrentBoard ? TolvanePelmo::CurrentBoard->Store : nullptr;
}

} // namespace

// The panel keeps a reference to `item`, not a copy, so the item has to outlive it.
StoreInHoleItemDialogBase::StoreInHoleItemDialogBase(const msg::PremiumItem& item, bool tutorial,
                                                     const Callback<>& onClose)
    : _item(item)
    , _clickMask(make<GlimTarget>(AppBase::VisibleWidth, AppBase::ScreenHeight))
    , _tutorial(tutorial)
    , _onClose(onClose.retained()) {
    // This has to come before openPanel is set below; afterwards it would find and close the panel
    // being built.
    closeOpenPanel();
    _clickMask->setX(AppBase::VisibleOffset);
    // It keeps every tap beside the panel from the table, on a window of any width.
    keep(TolvanePelmo::Singleton().addEventListener(GameEvents::STAGE_REFITTED,
                                                    {this, [this] {
                                                         _clickMask->setX(AppBase::VisibleOffset);
                                                         _clickMask->Width = AppBase::VisibleWidth;
                                                     }}));
    _counts = TolvanePelmo::Singleton().addEventListener(GameEvents::ITEMS_UPDATED,
                                                         {this, &StoreInHoleItemDialogBase::onCountUpdate});
    openPanel = Ref<StoreInHoleItemDialogBase>(this);
}

StoreInHoleItemDialogBase::~StoreInHoleItemDialogBase() = default;

Ref<StoreInHoleItemDialogBase> StoreInHoleItemDialogBase::dialog() {
    return openPanel.lock();
}

void StoreInHoleItemDialogBase::closeOpenPanel() {
    // The local strong reference keeps the panel alive while close() clears openPanel.
    if (const auto panel = dialog()) panel->close();
}

int StoreInHoleItemDialogBase::count() const {
    return PlayerItems::getInventoryItemCount(_item.item_id());
}

int StoreInHoleItemDialogBase::purchased() const {
    return PlayerItems::getInventoryItemPurchasedCount(_item.item_id());
}

bool StoreInHoleItemDialogBase::isLocked() const {
    return PremiumItems::isLocked(_item.item_id());
}

void StoreInHoleItemDialogBase::onCountUpdate(Event& event) {
    // The cast gives null for an event of another class, and updates for other items are skipped.
    // After disarming, the count is left as it is.
    const auto* update = dynamic_cast<const PlayerItemsEvent*>(&event);
    if (!_disarmed && update && update->Data.ID == _item.item_id()) setCount();
}

void StoreInHoleItemDialogBase::show(const Callback<>&) {
    const auto& layer = TolvanePelmo::GameStage->getDefaultUILayer();
    // The mask is added before the panel, so the panel lies above it.
    layer->addChild(_clickMask);
    setClickToClose(true);
    layer->addChild(this);
    setVisible(true);
    if (const auto& board = TolvanePelmo::CurrentBoard) board->setDrawClickable(false);
    // A locked power-up that the player holds none of only tells when it unlocks: there is nothing to use.
    if (isLocked() && count() <= 0) return;
    // A locked power-up gets here too if the player still holds at least one.
    if (const auto store = boardStore()) store->startPowerup(_item.item_id());
}

void StoreInHoleItemDialogBase::setClickToClose(bool enable) {
    const Listener listener{this, &StoreInHoleItemDialogBase::onClickClose};
    // Assigning an empty Subscription drops the listener, so taps on the mask then do nothing.
    _clickToClose = enable ? _clickMask->addEventListener(Util::TouchClickEvent, listener) : Subscription();
}

void StoreInHoleItemDialogBase::onClickClose() {
    if (_purchasing) return;
    close();
    const auto& board = TolvanePelmo::CurrentBoard;
    // With the panel gone, a player whose limited deck is empty is led back to the small fail
    // prompt, provided the upsell was shown and no fail screen is open.
    if (board && board->HoleFailUpsellShown && !HoleScreens::port().holeFailScreenOpen() && board->isLimitedDeck() &&
        board->Draw->length() == 0) {
        board->showHoleFailMini();
    }
}

void StoreInHoleItemDialogBase::close(const Callback<>&) {
    // The flag is set only when no purchase is running, so a close refused during a purchase can
    // be asked for again later. Once it is set, further calls return here.
    if (_purchasing || std::exchange(_closeRequested, true)) return;
    // A newer panel may already be registered, and its reference must survive.
    if (dialog().get() == this) openPanel = {};
    setInteractive(false);
    const auto store = boardStore();
    // Without a store there is no preview to wait for, so the closing finishes at once.
    if (!store) return onPrevisHide();
    // The store stays blocked until onPrevisHide() turns it on again.
    store->setInteractive(false);
    store->hidePowerup({this, &StoreInHoleItemDialogBase::onPrevisHide});
}

void StoreInHoleItemDialogBase::onPrevisHide() {
    if (const auto store = boardStore()) store->setInteractive(true);
    // From here isClosing() is true and count updates are ignored.
    _disarmed = true;
    _clickMask->removeFromParent();
    if (const auto& board = TolvanePelmo::CurrentBoard) {
        board->setDrawClickable(true);
        board->CardHolder->setInteractive(true);
    }
    // The owner is told last, when the table can be played again.
    _onClose.callOnce();
}

void StoreInHoleItemDialogBase::cleanup() {
    if (dialog().get() == this) openPanel = {};
    _clickMask->removeFromParent();
    _counts.reset();
    // Dropped without being run, so a panel torn down early does not report a close.
    _onClose = {};
    DialogBase::cleanup();
}
