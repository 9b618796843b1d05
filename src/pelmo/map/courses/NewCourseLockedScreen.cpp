// The star gate: earn the stars that a course asks for, or buy it.
#include "pelmo/map/courses/NewCourseLockedScreen.h"

#include "messages/proto/common.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/AppFlows.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/BonusStarFlight.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "zeph/Util.h"

#include <algorithm>

namespace {

constexpr char LAYOUT[] = "link_starGate";

// An invalid product shows as unavailable. Otherwise a token price above 0 is shown as a formatted
// number, and a product without one shows its store price text.
std::string priceOf(const Ref<InAppProduct>& product) {
    if (product == InAppPurchase::InvalidProduct()) return L["UNAVAILABLE"];
    return product->tokenPrice() > 0 ? Util::numberFormat(product->tokenPrice()) : product->shownPrice();
}

} // namespace

NewCourseLockedScreen::NewCourseLockedScreen(const Ref<HoleDescriptor>& hole)
    : NewDialogBase(LAYOUT)
    , _courseID(hole->courseID())
    , _unlockStars(hole->unlockStars())
    , _sku(InAppPurchase::SKU_COURSE_UNLOCK + std::to_string(_courseID)) {
    setDialogTitle(L["COURSE_LOCKED"]);
    const auto product = InAppPurchase::getProductBySKU(_sku);
    // This flag decides both whether the HUD shows tokens and whether onClickBuy pauses the HUD.
    // An invalid product counts as a token purchase here.
    _tokenPurchase = product == InAppPurchase::InvalidProduct() || product->tokenPrice() > 0;
    _hudState = HUDState::createDefaultState(this);
    _hudState->setTokens(_tokenPurchase);
}

void NewCourseLockedScreen::show(const Callback<>& onShow) {
    NewDialogBase::show(onShow);
    // The star_gate value is the course's id, not its star count. The stars_needed value is what
    // is left to earn, which is 0 until createDialogElements has worked it out.
    EventUtils::customEvent("star_gate_hit", 1, "1", "player_status", "star_gate", "n_a",
                            Value::Object{{"total_stars", PlayerItems::getTotalStars()},
                                          {"star_gate", _courseID},
                                          {"stars_needed", _starsNeeded}});
}

void NewCourseLockedScreen::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    // A player past the gate already, as the developer console can show it, has none to earn.
    _starsNeeded = std::max(0, _unlockStars - PlayerItems::getTotalStars());
    NewDialogModList mod;
    // With a gate of 40 stars, a player who has 39 needs 1 and gets the singular text. One who has
    // 45 needs 0, which takes the plural text.
    mod.setText("inst_starsNeeded",
                L(_starsNeeded == 1 ? "STARS_TO_EARN_SINGULAR" : "STARS_TO_EARN", {{"stars", _starsNeeded}}));
    prepareAndInstallComponent(LAYOUT, {}, 1, mod.hideElement("inst_playButton").hideElement("inst_buyButton"));

    const auto product = InAppPurchase::getProductBySKU(_sku);
    prepareAndInstallStretchableButton("inst_playButton", {this, &NewCourseLockedScreen::onClickPlay}, L["GETEM"]);
    prepareAndInstallStretchableButton("inst_buyButton", {this, &NewCourseLockedScreen::onClickBuy}, priceOf(product),
                                       {.showTokenIcon = product->tokenPrice() > 0, .color = "gold"});
}

void NewCourseLockedScreen::onClickPlay() {
    if (!interactive()) return;
    const auto hole = MapCourses::getHoleByID(PlayerItems::getLowestHoleWithLessThan3Stars());
    // The lambda holds its own reference to the hole, so the summary can still be shown after this
    // dialog has let go. Without a map or a hole, the click just closes the dialog.
    if (const auto map = NewMapManager::instance(); map && hole)
        map->portPlayerToHole(hole->id(), [hole] { NewMapManager::showHoleSummary(hole); });
    close();
}

void NewCourseLockedScreen::onClickBuy() {
    if (!interactive()) return;
    // Blocks a second purchase, and also the play and close buttons, while the first is pending.
    // It is not turned back on here, since either outcome of the purchase ends in closing.
    setInteractive(false);
    if (!_tokenPurchase) _hudState->setAllowUpdates(false);
    // The token store may displace this dialog, and the purchase still go through.
    InAppPurchase::buyProduct(_sku, [self = Ref<NewCourseLockedScreen>(this), bonus = PlayerItems::getBonusStars()](
                                        bool success) { self->onPurchaseEnded(success, bonus); });
}

void NewCourseLockedScreen::onPurchaseEnded(bool success, int previousBonus) {
    // A reported success is not enough: the player's last unlocked course must also have reached
    // this one. Otherwise the dialog closes as after a failed purchase.
    const bool opened = success && PlayerItems::getLastCourseUnlocked() >= _courseID;
    // After an unlock the HUD stays paused until onStarsLanded, so its numbers do not run ahead of
    // the flying stars.
    if (_hudState) _hudState->setAllowUpdates(!opened);
    if (!opened) {
        if (!isClosing()) close();
        return;
    }
    NewMapManager::update();
    // The stars are added only if the purchase left the bonus count as it was. With 5 before and 3
    // needed, a count still at 5 becomes 8, while a count that has already changed is left alone.
    if (PlayerItems::getBonusStars() == previousBonus) PlayerItems::addBonusStars(_starsNeeded);
    make<BonusStarFlight>()->start(_starsNeeded, {this, &NewCourseLockedScreen::onStarsLanded});
    if (!PlayerItems::getPurchases().empty()) AppFlows::port().getGameDataFromServer();
    if (const auto map = NewMapManager::instance()) map->onEnterMap();
}

void NewCourseLockedScreen::onStarsLanded() {
    if (_hudState) _hudState->setAllowUpdates(true);
    NotificationStrip::instance()->updateStars(true);
    close([] { NewMapManager::showHoleSummary(); });
}

void NewCourseLockedScreen::onClickClose() {
    if (interactive()) close([] { NewMapManager::showCoursePickerTutorial(); });
}

// The close calls of this class pass through here, so the map is unlocked whichever way the player
// leaves.
void NewCourseLockedScreen::close(const Callback<>& onClose) {
    if (const auto map = NewMapManager::instance()) map->unlockMap();
    NewDialogBase::close(onClose);
}
