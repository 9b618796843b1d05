// The dialogs that the carousel opens, its drop-down sign and its two tutorials.
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimTarget.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/BoostScreens.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Offers.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/DropdownSign.h"
#include "pelmo/table/carousel/OfferEntries.h"
#include "pelmo/table/carousel/StoreInHoleBottomDialog_v2.h"
#include "pelmo/table/carousel/StoreInHoleBottom_v2.h"
#include "pelmo/table/offers/StoreInHoleBottomDialogFullscreen_v2.h"
#include "pelmo/table/offers/StoreInHoleBottomDialogTutorial_v2.h"
#include "pelmo/table/tutorials/NewTutorialStoreDialog.h"
#include "zeph/AppBase.h"

using namespace PremiumItems;

namespace {
constexpr int NO_OFFER_TIER = -1;
}

// The common way in for the carousel's dialogs: it turns off taps on the row, brings the entry
// into place, then calls `open`. Whatever `open` shows must run the callback that it is given when
// it closes, because that is what turns the taps on again and tells the caller.
void StoreInHoleBottom_v2::openDialogAt(int itemID, const Callback<>& onClose,
                                        const Callback<const Callback<>&>& open) {
    setInteractive(false);
    const Callback<> onClosed{this, [this, done = onClose.retained()] {
                                  setInteractive(true);
                                  done();
                              }};
    // The hole may end while the row turns, or its pause dialog come up: an offer over that dialog would hand out
    // its purchase on a clock that the dialog has stopped, with the taps that could resume it turned off.
    showPowerup(itemID, {this, [this, open, onClosed] {
                             // Both branches lead to onClosed, so a dialog that is held back still
                             // gives the row its taps and the caller its answer.
                             _closed || HoleScreens::port().dialogHoleID() ? onClosed() : open(onClosed);
                         }});
}

void StoreInHoleBottom_v2::showStoreItemDialog(int itemID, bool tutorial, bool freePowerup, const Callback<>& onClose) {
    const msg::PremiumItem* item = getItem(itemID);
    // Here onClose is not called: an unknown item or a dialog already up makes the request do
    // nothing.
    if (!item || StoreInHoleItemDialogBase::isShowing()) return;
    SoundEffects::play(SoundEffects::ShopSelect);
    // The lambda keeps the pointer and not a copy, so the item must still exist when the row has
    // finished turning.
    openDialogAt(itemID, onClose, [=](const Callback<>& onClosed) {
        if (itemID == ITEMID_GREATSHOT) {
            make<StoreInHoleBottomDialogGreatShot_v2>(*item, tutorial, onClosed, freePowerup)->show();
        } else {
            make<StoreInHoleBottomDialog_v2>(*item, tutorial, onClosed, freePowerup)->show();
        }
    });
}

// The two unnamed flags have no effect on this kind of offer. Its form is chosen only after the
// row has turned: tier -1 gives the full-screen dialog, and any other tier, 0 included, gives the
// tiered offer.
void StoreInHoleBottom_v2::showFullscreenItemDialog(int itemID, bool, bool, const Callback<>& onClose) {
    if (!getItem(itemID) || StoreInHoleItemDialogBase::isShowing()) return;
    openDialogAt(itemID, onClose, [itemID](const Callback<>& onClosed) {
        if (PlayerItems::getPowerupStoreOfferTier() == NO_OFFER_TIER) {
            StoreInHoleBottomDialogFullscreen_v2::show(itemID, onClosed);
        } else {
            StoreScreens::port().showTieredPowerupOffer(itemID, onClosed);
        }
    });
}

void StoreInHoleBottom_v2::showPerkBuffDialog(const Callback<>& onClose) {
    if (BoostScreens::port().perkBuffDialogShowing()) return;
    openDialogAt(ITEMID_PERKBUFF, onClose,
                 [](const Callback<>& onClosed) { BoostScreens::port().showPerkBuffDialog(onClosed); });
}

void StoreInHoleBottom_v2::showDailyVideoDialog(const Callback<>& onClose) {
    // Unlike the item dialogs, this one answers at once when an offer is already up.
    if (VideoScreens::port().offerShowing()) return onClose();
    const auto offer = [this](const Callback<>& onClosed) {
        // Asked once the row has turned, and remembered for onDone, so the clean-up fits what the
        // player was really shown.
        const bool offered = StoreInHoleBottomItemDailyVideo::canViewVideo();
        const Callback<> onDone{this, [this, offered, onClosed] {
                                    // onClosed must come first. It turns taps on, while the
                                    // removal turns them off for its animation, so the other order
                                    // would let taps through as the entry falls.
                                    onClosed();
                                    if (!offered || VideoScreens::port().lastVideoFailed())
                                        removeItemFromStore(ITEMID_RANDOM_ITEM);
                                }};
        if (offered)
            return VideoScreens::port().showRewardVideoPopup(StoreInHoleBottomItemDailyVideo::getPlacement(), onDone);
        Alerts::port().tellFailure(L["ERROR_CLIENT_TITLE"], L["VIDEO_UNAVAILABLE"], onDone);
    };
    openDialogAt(ITEMID_RANDOM_ITEM, onClose, {this, offer});
}

// Covers the item dialogs, the full-screen offer and the tiered offer. The perk buff and daily
// video dialogs are not asked about.
bool StoreInHoleBottom_v2::isStoreItemDialogShowing() const {
    return StoreInHoleItemDialogBase::isShowing() || StoreInHoleBottomDialogFullscreen_v2::isShowing() ||
           StoreScreens::port().tieredPowerupOfferShowing();
}

// ---- The sign

void StoreInHoleBottom_v2::showDropdownDialog(const std::string& text) {
    // A message that never shows must not hold the queue up.
    if (!currPowerup() || !StoreInHoleItemDialogBase::isShowing()) return dequeueDropdownDialog();
    // One text at a time: the sign goes up before it comes down with this one.
    if (_dropdownDialogShowing) return hideDropdownDialog({this, [this, text] { queueDropdownDialog(text); }});
    _dropdownDialogShowing = true;
    _tutorialSign->drop(text);
}

void StoreInHoleBottom_v2::hideDropdownDialog(const Callback<>& onHideComplete) {
    StoreInHoleBase::hideDropdownDialog();
    // Cleared before the sign has gone up, so that the text waiting for onHideComplete finds no
    // sign in its way when its turn comes.
    _dropdownDialogShowing = false;
    _tutorialSign->raise(onHideComplete);
}

// ---- Tutorials

void StoreInHoleBottom_v2::chooseTutorialItem() {
    const int holeID = TolvanePelmo::CurrentBoard->Hole->id();
    const msg::PremiumItem* item = getPowerupUnlockAtHole(holeID);
    if (!item) return;
    if (shouldShowItemTutorial(item->item_id(), holeID, true)) {
        _tutorialItem = item->item_id();
    } else if (!Settings::hasSeenPowerupTutorial(item->item_id())) {
        Settings::setSeen(Settings::getTutorialSeenBitForPowerup(item->item_id()));
    }
}

void StoreInHoleBottom_v2::showFirstUseTutorial() {
    if (!_tutorialItem) return;
    StoreInHoleBottomDialogTutorial_v2::show(*_tutorialItem);
    // Forgotten once shown, so a second call does nothing until another item is chosen.
    _tutorialItem.reset();
}

void StoreInHoleBottom_v2::showStoreTutorial() {
    // Swallows taps on the row to the right of its first entry.
    const auto& stage = TolvanePelmo::GameStage;
    // The pole position is in stage-wide coordinates and has to be converted before the shield can
    // be placed by it.
    const Point pole = stage->getLayerBase()->globalToLocal(getPolePosition());
    const double height = _itemHeight * rowScale();
    const auto shield = stage->getDefaultUILayer()->addChild(make<GlimTarget>(AppBase::VisibleWidth - pole.x, height));
    // Starts half an entry to the right of the pole, which leaves the first entry free for taps.
    // With a visible width of 1024, the pole at x 200 and entries drawn 100 wide, the shield runs
    // from 250 to 1074, past the right edge.
    shield->setPosition(pole.x + iconWidth() * rowScale() / 2, pole.y - height / 2);

    // Holds the store by reference so that it outlives the dialog. The hole may have closed by
    // then: the tutorial still counts as seen, but the next one is not started.
    const auto onDone = [store = Ref<StoreInHoleBottom_v2>(this), shield] {
        store->enableScroll(true);
        shield->removeFromParent();
        Settings::setSeen(Settings::TUTORIAL_STORE);
        if (!store->_closed) store->showFirstUseTutorial();
    };
    NewTutorialStoreDialog::showDialog(L["STORE_TUTORIAL_DIALOG"], false, onDone);
}
