// Where the store's sign lands, and what closing it leads to.
#include "pelmo/table/tutorials/NewTutorialStoreDialog.h"

#include "glimmet/GlimStage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemBase.h"
#include "platform/App.h"
#include "platform/clips/MovieClip.h"
#include "zeph/UtilDisplay.h"

namespace {

constexpr char LAYOUT[] = "link_tutorialTapHere";
constexpr double ABOVE_STORE = 50;
constexpr double ABOVE_FREE_SLOT = 110;

// Set by the constructor and cleared in cleanup, so it also covers the time in which the sign
// flies out. Being weak, it does not keep the dialog alive.
WeakRef<NewTutorialStoreDialog> existing;

Ref<StoreInHoleBase> currentStore() {
    return TolvanePelmo::CurrentBoard ? TolvanePelmo::CurrentBoard->Store : nullptr;
}

// The distance is taken off after the conversion, so it counts in the layer's units: a point that
// lands at (400, 600) there gives (400, 550) for a distance of 50.
Point above(Point global, double distance) {
    return TolvanePelmo::GameStage->getDefaultUILayer()->globalToLocal(global) - Point{0, distance};
}

// Perk buffs and bundles have screens of their own, and other items share the full-screen one.
// With no item in first place, or no bundle on offer, nothing opens.
void openFirstItem(StoreInHoleBase& store) {
    const auto item = store.getStoreItemInPolePosition();
    if (!item) return;
    if (item->itemID() == PremiumItems::ITEMID_PERKBUFF) return store.showPerkBuffDialog();
    if (item->itemID() != PremiumItems::ITEMID_STOREBUNDLE) return store.showFullscreenItemDialog(item->itemID());
    const std::string sku = PlayerItems::getBundleOfferSku();
    if (!sku.empty()) StoreScreens::port().showBundleOffer(sku, {});
}

} // namespace

void NewTutorialStoreDialog::showDialog(const std::string& text, bool autoSelectPowerupOnClose,
                                        const Callback<>& onDone) {
    const auto store = currentStore();
    // The callback runs here too, so a caller that waits for it goes on even when no sign appears.
    if (existing || !store) return onDone();
    const Point destination = above(store->getPolePosition(), ABOVE_STORE);
    make<NewTutorialStoreDialog>(text, store, destination, autoSelectPowerupOnClose, onDone)->show();
}

void NewTutorialStoreDialog::showDialogOnFreePowerup(const std::string& text,
                                                     const Ref<GlimElementContainer>& highlightItem,
                                                     const Callback<>& onDone) {
    const auto store = currentStore();
    // An item that was passed in wins, and then no store is needed. With neither item nor store
    // this is null, and the next line ends the request.
    const auto item = highlightItem || !store ? highlightItem : store->getFreePowerupSlot();
    if (existing || !item) return onDone();
    make<NewTutorialStoreDialog>(text, item, above(item->localToGlobal(), ABOVE_FREE_SLOT), false, onDone)->show();
}

Ref<NewTutorialStoreDialog> NewTutorialStoreDialog::instance() {
    return existing.lock();
}

NewTutorialStoreDialog::NewTutorialStoreDialog(std::string text, const Ref<GlimElement>& highlightItem,
                                               Point destination, bool autoSelectPowerupOnClose,
                                               const Callback<>& onDone)
    : NewDialogBase(LAYOUT)
    , _text(std::move(text))
    , _spotlight({highlightItem})
    , _destination(destination)
    , _autoSelectPowerupOnClose(autoSelectPowerupOnClose) {
    existing = this;
    setName("storeTutorial");
    setOnCloseFunction(onDone);
    _blurEnabled = false;
}

void NewTutorialStoreDialog::createDialog() {
    const auto clip = createClip(LAYOUT, 1);
    // The layout's own text is hidden, since a live field draws the real one in its place.
    clip->part("inst_tutorialText")->setVisible(false);
    installBackground(clip);
    _dialogBackground->setInteractive(false);
    createAndInstallLiveTextField(LAYOUT, "inst_tutorialText")->setText(_text);
}

void NewTutorialStoreDialog::animateDialogIn(const Callback<>& onShow) {
    // The darkness begins with the drop, not on arrival.
    _spotlight.turnOn();
    dropTo(_destination, onShow);
}

void NewTutorialStoreDialog::onDialogReady() {
    NewDialogBase::onDialogReady();
    // Listening starts only now, so a tap during the drop does not close the sign.
    _taps = platform::app().addEventListener(Util::TouchClickEvent, {this, &NewTutorialStoreDialog::onTap});
}

void NewTutorialStoreDialog::close(const Callback<>& onClose) {
    // A second call does nothing, and its callback is not run.
    if (isClosing()) return;
    _taps.reset();
    _spotlight.turnOff();
    NewDialogBase::close(onClose);
    // The store is looked up again, as the board may have changed since the sign was made. It
    // opens its item only after this dialog has begun to close.
    if (const auto store = currentStore(); store && _autoSelectPowerupOnClose) openFirstItem(*store);
}

bool NewTutorialStoreDialog::backOut() {
    if (isClosing()) return false;
    onTap();
    return true;
}

void NewTutorialStoreDialog::cleanup() {
    // The constructor overwrites the entry, so an older sign must not clear that of a newer one.
    if (existing.get() == this) existing.reset();
    NewDialogBase::cleanup();
}
