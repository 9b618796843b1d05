/*
 * Two store entries whose panels are opened by the store: showDialog asks storeForDialog for it
 * and does nothing when there is none. In both, setDisplay compares the card with the state of its
 * offer and calls leaveStore once nothing is left. The buffs card gets there from inventory
 * events, gathered into one call after the next frame, and the video card from the callback that
 * it hands to its dialog.
 */
#include "pelmo/table/carousel/OfferEntries.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/table/carousel/CountSign.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/table/carousel/StoreInHoleItemDialogBase.h"
#include "pelmo/ui/widgets/ButtonUtils.h"
#include "zeph/TimeMan.h"

namespace {
// Among the kinds of daily video.
constexpr int RANDOM_POWERUP_VIDEO = 1;
} // namespace

StoreInHoleBottomItemBuffs::StoreInHoleBottomItemBuffs(const msg::PremiumItem& item, const Ref<StoreInHoleBase>& store)
    : StoreInHoleItemBase(item, store) {
    setCardBaseIcon();
    _iconContainer->addChild(StoreArt::image("inst_buffsCard"))->setY(icon()->y());
    _countSign = _iconContainer->addChild(make<CountSign>());
    // The corner is half a card left of and above the icon's centre. For a card of 100 by 150 with
    // the icon at y = -75 it is (-50, -150), and pinTo then puts the badge at (-60, -124).
    _countSign->pinTo({-itemWidth() / 2, icon()->y() - itemHeight() / 2});
}

StoreInHoleBottomItemBuffs::~StoreInHoleBottomItemBuffs() = default;

void StoreInHoleBottomItemBuffs::cleanup() {
    // Makes a callback that is still waiting for the next frame do nothing to a card already
    // cleaned up.
    _pendingUpdate = false;
    StoreInHoleItemBase::cleanup();
}

int StoreInHoleBottomItemBuffs::count() const {
    return PlayerItems::getUnusedBuffCount();
}

void StoreInHoleBottomItemBuffs::showDialog(bool) {
    if (const auto store = storeForDialog()) store->showPerkBuffDialog();
}

// A reply reports each kind of buff by itself; all of them make one update.
void StoreInHoleBottomItemBuffs::onCountUpdate(Event& event) {
    const auto* update = dynamic_cast<const PlayerItemsEvent*>(&event);
    if (_pendingUpdate || !isDisplayPaused() || !update || !BuffDefHandler::isBuff(update->Data.ID)) return;
    _pendingUpdate = true;
    TimeMan::callAfterNextFrame({this, [this] {
                                     // The flag may have been cleared since: a direct setDisplay
                                     // has done the work already, and cleanup has made it
                                     // pointless.
                                     if (_pendingUpdate) setDisplay();
                                 }});
}

void StoreInHoleBottomItemBuffs::setDisplay(bool animate) {
    _pendingUpdate = false;
    // The badge starts transparent, so this first call with a count above zero is also what brings
    // it into view.
    _countSign->fade(count() > 0);
    _countSign->setCount(count(), animate);
    if (!PlayerItems::hasUnusedBuffs()) leaveStore();
}

bool StoreInHoleBottomItemDailyVideo::canViewVideo() {
    return VideoScreens::port().playerCanGetVideo(getPlacement());
}

std::string StoreInHoleBottomItemDailyVideo::getPlacement() {
    // Gives "carouselPowerup", or "carouselPowerupMon" when the port reports a monetizer;
    // canViewVideo asks about the same name.
    return std::string(REWARDED_VIDEO_PLACEMENT) + (VideoScreens::port().getMonetizer() ? "Mon" : "");
}

StoreInHoleBottomItemDailyVideo::StoreInHoleBottomItemDailyVideo(const msg::PremiumItem& item,
                                                                 const Ref<StoreInHoleBase>& store)
    : StoreInHoleItemBase(item, store) {
    const auto card = StoreArt::texture("inst_videoCard");
    // Half the card's height up, less 5: a texture 160 high puts the icon at y = -75.
    setIcon(card, -card->height() / 2 + 5);
}

// Pulses even over an open panel, which then keeps the offer shut.
void StoreInHoleBottomItemDailyVideo::onIconPressed() {
    if (!boardTakesChoice()) return;
    // A second tap during the pulse would ask for a second offer.
    const bool holdTaps = !StoreInHoleItemDialogBase::isShowing();
    if (holdTaps) _iconContainer->setInteractive(false);
    // holdTaps is captured by value because the panel may open or close during the pulse; the
    // callback must undo just what this tap did.
    ButtonUtils::pulseButton(Ref<GlimElement>(_iconContainer), {this, [this, holdTaps] {
                                                                    if (holdTaps) _iconContainer->setInteractive(true);
                                                                    showDialog();
                                                                }});
}

void StoreInHoleBottomItemDailyVideo::showDialog(bool) {
    // The callback looks at the offer again, so the card leaves if the video just watched was the
    // last one.
    if (const auto store = storeForDialog()) store->showDailyVideoDialog({this, [this] { setDisplay(); }});
}

void StoreInHoleBottomItemDailyVideo::setDisplay(bool) {
    if (!VideoScreens::port().canViewVideoByType(RANDOM_POWERUP_VIDEO)) leaveStore();
}
