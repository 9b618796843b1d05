// The rating prompt, and the claim of its gift.
#include "pelmo/screens/hole/NewRatingDialog.h"

#include "glimmet/GlimStage.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/model/player/PrizeClaims.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/screens/hole/NewHoleInNOutDialog.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "pelmo/ui/widgets/NewCheckBox.h"
#include "platform/Device.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Asks the player for a rating and, once an answer is given, follows with a second dialog that
// hands over a gift. Both draw on one layout at different frames. Either answer closes the prompt
// with a callback that brings up the gift dialog; closing without an answer is only counted and
// logged. The gift dialog claims the prize as its close begins, then flies the icon to the hole's
// store if that is showing, and only then closes for real.
constexpr char LAYOUT[] = "link_ratingsUpsell";
constexpr int PROMPT_FRAME = 1;
constexpr int THANKS_FRAME = 2;

constexpr double GIFT_SCALE = 1.3;
constexpr double GIFT_TURN = 1080;
// Seconds.
constexpr double FLIGHT_TIME = 0.75;
// Shorter than the flight, so the gift has stopped turning and shrinking 0.09 s before it lands.
constexpr double TURN_TIME = 0.66;

NewDialogModList giftMods() {
    NewDialogModList mods;
    // Each dialog puts the item's own icon at this place, so the layout's picture must not show
    // beneath it.
    mods.hideElement("inst_upsell");
    const int quantity = GameSettings::RatingIncentiveBonusQuantity;
    // A quantity of 1 hides the amount; 3 shows it, formatted.
    return quantity > 1 ? mods.setText("inst_cardAmount", Util::quantityFormat(quantity))
                        : mods.hideElement("inst_cardAmount");
}

void logResponse(const char* response) {
    EventUtils::customEvent("rate_now", 1, "n/a", "marketing", "rate_now_prompt", "n/a",
                            Value::Object{{"rate_response", response}});
}

void askForFeedback() {
    // In-app support stands in only where the feedback address is the support address; a separate
    // feedback page is opened even if support is available.
    if (GameSettings::UseDoveruSupport && DOVEruInterface::isSupported() &&
        GameSettings::RatingNotHavingFunURL == GameSettings::SupportURL) {
        return DOVEruInterface::showSupport();
    }
    platform::Device::openUrl(GameSettings::RatingNotHavingFunURL);
}

void queueThanks() {
    // Captures nothing, so it can run after the prompt is gone.
    const Callback<> queue = [] { make<NewClaimRewardDialog>()->queue(); };
    const auto& holeDialog = NewHoleInNOutDialog::instance;
    const bool paused = holeDialog && holeDialog->dialogMode() == NewHoleInNOutDialog::MODE_PAUSE;
    // Over the pause menu the game clock stands still, so the gift dialog waits for the game to
    // resume; otherwise the next frame will do.
    paused ? TimeMan::callOnResume(queue) : TimeMan::callAfterNextFrame(queue);
}

Ref<StoreInHoleBase> showingStore() {
    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    return board && board->Store && board->Store->showing() ? board->Store : nullptr;
}

} // namespace

NewRatingDialog::NewRatingDialog()
    : NewDialogBase(LAYOUT, PROMPT_FRAME) {
    std::string title = L["RATINGS_HAVING_WIZZLE"];
    std::erase(title, '^');
    setDialogTitle(title);
}

void NewRatingDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT, {}, PROMPT_FRAME);
    // With a threshold of 3, a count of 2 hides the footer and a count of 3 shows it.
    const bool mayOptOut = LocalStorage::getNumRateDialogsClosed() >= GameSettings::RatingsOptOutCloseThreshold;

    NewDialogModList mods = giftMods();
    // The layout's buttons are hidden because working ones are installed at the same places below.
    mods.setText("inst_text", L["RATINGS_TELL_US"]).hideElement("inst_yesButton").hideElement("inst_noButton");
    mayOptOut ? mods.setText("inst_footer.inst_footerText", L["DONT_SHOW"]) : mods.hideElement("inst_footer");
    prepareAndInstallComponent(LAYOUT, {}, PROMPT_FRAME, mods);
    const std::string icon = PremiumItems::ImageClassMap(GameSettings::RatingIncentiveBonusItem);
    if (!icon.empty()) prepareAndInstallComponent(icon, "inst_upsell");

    prepareAndInstallStretchableButton("inst_yesButton", {this, [this] { answer(true); }}, L["YOU_BET"]);
    prepareAndInstallStretchableButton("inst_noButton", {this, [this] { answer(false); }}, L["NOT_REALLY"],
                                       {.color = "blue"});
    if (!mayOptOut) return;
    const auto optOut = createAndInstallCheckbox("link_newCheckBox", "inst_footer.inst_toggle");
    // Restored before the callback is attached, so that showing the stored choice does not write
    // it back.
    optOut->setChecked(LocalStorage::getRateOptOut());
    optOut->setCallbackFunction(&LocalStorage::setRateOptOut);
}

void NewRatingDialog::answer(bool havingFun) {
    if (isClosing()) return;
    // Must come before close(), which reads it: otherwise an answer would also be counted and
    // logged as a dismissal.
    _answered = true;
    havingFun ? DOVEruInterface::rateApp() : askForFeedback();
    close(&queueThanks);
    logResponse(havingFun ? "yes" : "no");
}

void NewRatingDialog::close(const Callback<>& onClose) {
    // Keeps a repeated call from counting one dismissal twice.
    if (isClosing()) return;
    NewDialogBase::close(onClose);
    if (_answered) return;
    LocalStorage::increaseNumRateDialogsClosed();
    logResponse("close");
}

// ---- The gift

NewClaimRewardDialog::NewClaimRewardDialog()
    : NewDialogBase(LAYOUT, THANKS_FRAME)
    , _bonusItem(GameSettings::RatingIncentiveBonusItem) {
    setDialogTitle(L["RATINGS_THANK_YOU"]);
}

void NewClaimRewardDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT, {}, THANKS_FRAME);
    prepareAndInstallComponent(
        LAYOUT, {}, THANKS_FRAME,
        giftMods().setText("inst_txt", L["RATINGS_THANKS_FOR_FEEDBACK"]).hideElement("inst_tryAgainBtn"));
    pressedByBack(prepareAndInstallStretchableButton("inst_tryAgainBtn", {this, [this] { close(); }}, L["CLAIM_GIFT"]));

    _gift = addChild(make<GlimElementContainer>());
    _gift->setPosition(getElementPosition("inst_upsell"));
    const auto icon = _gift->addImage(Textures::getPremiumItemIconLargeTexture(_bonusItem));
    icon->center();
    icon->setRotation(getElementRotation("inst_upsell"));
    // The flight shrinks the container, not this image, so the two scales multiply: 1.3 * 0.5
    // leaves 0.65 at landing, before the platform's adjustment.
    icon->setScale(GIFT_SCALE * Platform::current().cardPDAdjust());
}

void NewClaimRewardDialog::close(const Callback<>& onClose) {
    // Only the first call claims; a later one is dropped along with its callback. The real close
    // therefore goes straight to the base class.
    if (std::exchange(_claimed, true)) return;
    _onClosed = onClose.retained();
    // Claimed ahead of the animation, so the prize does not depend on a store being there or on
    // the flight finishing.
    PlayerItems::claimRatePrize();
    const auto store = showingStore();
    if (!store || !_gift) return NewDialogBase::close(std::exchange(_onClosed, {}));
    // The item is already claimed, so the store's display of it is held back until the gift
    // arrives.
    store->pauseStoreItemDisplayUpdate(_bonusItem);
    store->showPowerup(_bonusItem, {this, &NewClaimRewardDialog::flyGift});
}

void NewClaimRewardDialog::flyGift() {
    // Asked again, since the store may have gone while it was bringing the item into view.
    const auto store = showingStore();
    if (!store) return NewDialogBase::close(std::exchange(_onClosed, {}));
    const Ref<GlimElementContainer>& top = GlimStage::current()->getLayerTop();
    // Measured before the gift changes parent, while its old place can still be converted; both
    // points are in the top layer's coordinates.
    const Point start = top->globalToLocal(_gift->localToGlobal());
    const Point target = top->globalToLocal(store->getPolePosition());
    top->addChild(_gift)->setPosition(start);

    // Holds the store that was paused, so that same one is released even if it has stopped showing
    // by then.
    const auto arrive = [this, store] {
        store->unpauseStoreItemDisplayUpdate(_bonusItem);
        _gift->removeFromParent();
        NewDialogBase::close(std::exchange(_onClosed, {}));
    };
    make<BezierTranslate>(_gift, start, start, target, std::nullopt, FLIGHT_TIME, GenericEaser::ACCEL,
                          Callback<>{this, arrive});
    GenericEaser::scaleTo(_gift, 0.5, 0.5, TURN_TIME, GenericEaser::LINEAR)->addProp("rotation", 0, GIFT_TURN);
}
