// The lives store.
#include "pelmo/screens/store/GetMoreLives.h"

#include "base/Numbers.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/AccountScreens.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/core/ports/VideoScreens.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/native/LocalNotification.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/store/CounterFlight.h"
#include "pelmo/ui/widgets/NewCheckBox.h"
#include "platform/Locale.h"
#include "platform/clips/MovieClip.h"
#include "platform/clips/TextField.h"
#include "zeph/TimeMan.h"
#include "zeph/TimeSync.h"
#include "zeph/Util.h"

#include <algorithm>

namespace {

using InAppPurchase::SKU_LIVES_FILL;

// Runs the lives store: it lays out the offers, counts down to the next life and carries a
// purchase through to the flight of the hearts. createDialogElements works out _livesToGive, and
// only above zero does addRefill make the refill button and the timer. A purchase goes from
// onClickRefill to onPurchaseComplete, perhaps on to onSecondAttempt, and then to celebrate, whose
// flight closes the store as it lands. Taps are off meanwhile, and the purchase callbacks check
// isClosing because the store may have begun to close before they come.
constexpr char LAYOUT[] = "link_livesStore";
constexpr char REFILL_BUTTON[] = "inst_instantRefill.inst_refillButton";
constexpr char ASK_BUTTON[] = "inst_ask.inst_askButton";
constexpr char FREE_BUTTON[] = "inst_free.inst_freeButton";
constexpr Point HEARTS_OFFSET{0, 20};
// After the token store, which is still flying out.
constexpr double LATE_HEARTS_SECONDS = 0.4;
constexpr double VIDEO_OFFER_SECONDS = 1;
constexpr double CAPTION_GAP = 6;

// Weak, so that this reference does not keep a store alive by itself.
WeakRef<GetMoreLives> openStore;

// Measured on the server's clock. No life due gives 0, and a time that has passed gives a negative
// number, so callers test for more than zero or clamp.
double millisecondsToNextLife() {
    const std::optional<Date> next = PlayerItems::getTimeNextLife();
    return next ? static_cast<double>(next->milliseconds) - TolvanePelmo::ServerTime().currentTime() : 0;
}

std::string lowerCase(const std::string& text) {
    return platform::Locale::toLower(text, LocalizedStrings::Locale());
}

// Whether another offer is showing is asked only once the network check has answered, since one
// may have come up by then.
void offerVideo() {
    const auto onChecked = [](bool online) {
        VideoScreens& videos = VideoScreens::port();
        if (online && !videos.offerShowing()) videos.showRewardVideoPopup(GameSettings::LifeVideoPlacement, {});
    };
    ServerGate::ensureNetAvailable(onChecked, true, true);
}

void onCheckBoxTapped(bool checked) {
    Settings::setLocalNotificationEnabled(checked);
    SoundEffects::play(SoundEffects::Button);
}

} // namespace

bool GetMoreLives::isShowing() {
    return static_cast<bool>(openStore.lock());
}

void GetMoreLives::closeOpenDialog() {
    if (const auto store = openStore.lock()) store->close();
}

GetMoreLives::GetMoreLives(const Callback<>& onClose)
    : NewDialogBase(LAYOUT) {
    setName("livesStore");
    setDialogTitle(L["GET_MORE_LIVES"]);
    setOnCloseFunction(onClose);
    _hudState = make<HUDState>(this, true, false);
    _hudState->setAllowUpdates(false);
    openStore = this;
}

void GetMoreLives::createDialogElements() {
    NewDialogBase::createDialogElements();
    const bool adsSupported = VideoScreens::port().playerCanGetVideo(GameSettings::LifeVideoPlacement);
    const bool notificationsSupported = LocalNotification::canSendLocalNotification();
    // With 2 lives of 5 and another one due this gives 3. When none is due it stays 0, and the
    // refill is not offered.
    if (millisecondsToNextLife() > 0) _livesToGive = PlayerItems::getNumLivesCanEarn() - PlayerItems::getLives();

    NewDialogModList mod;
    // Without videos the ask part changes its frame and the free part goes. Both must be in the
    // mods before the positions are read.
    if (!adsSupported) mod.setFrame("inst_ask", 2).hideElement("inst_free");
    readComponentPositionsFromMovieClip(LAYOUT, {}, 1, mod);
    // Live buttons and texts are installed in these places later, so the drawn layout leaves them
    // out. They are hidden only after the positions have been read.
    for (const char* live : {"inst_next", "inst_instantRefill.inst_text2", REFILL_BUTTON, ASK_BUTTON, FREE_BUTTON})
        mod.hideElement(live);
    mod.setText("inst_instantRefill.inst_text1", L["INSTANT_REFILL"]).setText("inst_ask.inst_text1", L["NEED_A_HAND"]);
    const double toggleOffset = layOutToggle(mod);
    if (!notificationsSupported) mod.hideElement("inst_toggle");
    prepareAndInstallComponent(LAYOUT, {}, 1, mod);

    _refillText = createAndInstallLiveTextField(LAYOUT, "inst_instantRefill.inst_text2");
    _refillText->setText(L["REFILL_FULL"]);
    const Ref<InAppProduct> refill = InAppPurchase::getProductBySKU(SKU_LIVES_FILL);
    // Asks for the product when neither a store price nor a token price is known. Nothing here
    // uses a result of the call.
    if (!refill->isPriceAvailable() && refill->tokenPrice() == 0)
        InAppPurchase::getProductBySkuWithCallback(SKU_LIVES_FILL);
    if (_livesToGive > 0) addRefill();
    _friendButton =
        addButton(ASK_BUTTON, {this, &GetMoreLives::onClickAskFriends}, L["ASK_FRIENDS"], {.color = "blue"});
    if (adsSupported) {
        addButton(FREE_BUTTON, {this, &GetMoreLives::onClickFreeLives}, L["FREE_LIVES"],
                  {.showVideoIcon = true, .color = "purple"});
    }
    if (notificationsSupported) {
        const auto box = createAndInstallCheckbox("link_storeLivesToggleNotifications", "inst_toggle");
        // The live box is not part of the layout that the mods moved, so it has to be shifted by
        // the same distance as the captions.
        box->setX(box->x() + toggleOffset);
        box->setChecked(Settings::LocalNotificationEnabled());
        box->setCallbackFunction(&onCheckBoxTapped);
    }
}

// Sets caption, heart and second caption in one line by their measured widths, with the heart
// placed by its centre. A first caption at 30 that is 100 wide and a heart 20 wide put the heart
// at 146 and the second caption at 156. If that one is 84 wide and the bounds are 300, the line
// moves by (300 - 156 - 84) / 2 = 30. A line too long for the bounds is not moved.
double GetMoreLives::layOutToggle(NewDialogModList& mod) {
    const auto toggle = createClip(LAYOUT)->clip("inst_toggle");
    const auto caption1 = toggle->field("inst_checkCaption1");
    const auto caption2 = toggle->field("inst_checkCaption2");
    const auto heart = toggle->clip("inst_heart");
    const double heartX = caption1->x() + caption1->textWidth() + CAPTION_GAP + heart->width() / 2;
    const double caption2X = heartX + heart->width() / 2;
    const double offset =
        std::max((getElementSize("inst_toggle_bounds").x - caption2X - caption2->textWidth()) / 2, 0.0);
    mod.setPosition("inst_toggle.inst_checkCaption1", offset + caption1->x(), caption1->y());
    mod.setPosition("inst_toggle.inst_heart", offset + heartX, heart->y());
    mod.setPosition("inst_toggle.inst_checkCaption2", offset + caption2X, caption2->y());
    return offset;
}

// A tap is dropped while the store is closing or not interactive, which is how onClickRefill holds
// off further taps during a purchase. The button is named after the part behind the first dot, so
// ASK_BUTTON gives "inst_askButton".
Ref<StretchableButton> GetMoreLives::addButton(const std::string& tag, const Callback<>& onClick,
                                               const std::string& caption, const StretchableButton::Options& options) {
    const auto onTap = [this, onClick] {
        if (!isClosing() && interactive()) onClick();
    };
    const auto button = prepareAndInstallStretchableButton(tag, {this, onTap}, caption, options);
    button->setName(tag.substr(tag.find('.') + 1));
    return button;
}

void GetMoreLives::addRefill() {
    const Ref<InAppProduct> refill = InAppPurchase::getProductBySKU(SKU_LIVES_FILL);
    // A token price takes precedence: the store price is shown only when the product costs no
    // tokens.
    const bool forTokens = refill->tokenPrice() > 0;
    _refillButton = addButton(REFILL_BUTTON, {this, &GetMoreLives::onClickRefill},
                              forTokens ? Util::numberFormat(refill->tokenPrice()) : refill->shownPrice(),
                              {.showTokenIcon = forTokens});
    _refillText->setText(L("REFILL_NOW", {{"num", PlayerItems::getNumLivesCanEarn()}}));

    _timerDisplay = prepareAndInstallComponent("link_storeLivesNextLines");
    _timerDisplay->addChild(createLiveTextField(LAYOUT, "inst_next.inst_text1"))->setText(lowerCase(L["NEXT_LIFE"]));
    _timeLeft = _timerDisplay->addChild(createLiveTextField(LAYOUT, "inst_next.inst_text2"));
    // Scheduled before the direct call below, because that call cancels the schedule if the last
    // life is already due. The direct call fills in the text for the first second.
    TimeMan::callAfter({this, &GetMoreLives::setNextLifeText}, 1, 0);
    setNextLifeText();
}

void GetMoreLives::setNextLifeText() {
    // A due time that has just passed, say by 300 milliseconds, shows as 0 and not as a negative
    // time.
    const int seconds = std::max(toInt(millisecondsToNextLife() / 1000), 0);
    _timeLeft->setText(lowerCase(L("NEW_LIFE_IN", {{"num", Util::formatTimeRemaining(seconds)}})));
    // Only the last life that is due fills the lives. Before it, the countdown goes on to the next one, whose time
    // the lives take up as they catch up with the clock.
    if (seconds > 0 || PlayerItems::getLives() + 1 < PlayerItems::getNumLivesCanEarn()) return;
    // With a maximum of 5 this point is reached at 0 seconds with 4 lives, but not with 3. From
    // here on the lives count as full, so the countdown and the refill go.
    TimeMan::cancelCall({this, &GetMoreLives::setNextLifeText});
    _refillButton->disable();
    _timerDisplay->setVisible(false);
    _refillText->setText(L["REFILL_FULL"]);
}

void GetMoreLives::onClickRefill() {
    // Taps stay off until the purchase is settled. Only a failed second attempt turns them on
    // again; the other outcomes lead to a close.
    setInteractive(false);
    // Lives may have come while the store was open: the hearts are those that the refill gives now.
    _livesToGive = std::max(PlayerItems::getNumLivesCanEarn() - PlayerItems::getLives(), 0);
    InAppPurchase::buyProduct(SKU_LIVES_FILL, {this, &GetMoreLives::onPurchaseComplete});
}

void GetMoreLives::onPurchaseComplete(bool success) {
    if (isClosing()) return;
    if (success) return celebrate(0);
    // The player may be back from the token store with enough.
    if (PlayerItems::getTokens() < InAppPurchase::getProductBySKU(SKU_LIVES_FILL)->tokenPrice()) return close();
    // The second attempt has a callback of its own, so a failure there does not start a third.
    InAppPurchase::buyProduct(SKU_LIVES_FILL, {this, &GetMoreLives::onSecondAttempt});
}

void GetMoreLives::onSecondAttempt(bool success) {
    // After a second failure the store stays open for another try. After a success the hearts
    // start later than they do for a first attempt.
    if (!isClosing()) success ? celebrate(LATE_HEARTS_SECONDS) : setInteractive(true);
}

// The refill button exists here, since only a tap on it leads to this point. The close is left to
// the flight's callback, so the store stays until the hearts have landed; with no lives to give
// the callback comes at once.
void GetMoreLives::celebrate(double delay) {
    CounterFlight::giveLives(_livesToGive, localToGlobal(_refillButton->position() + HEARTS_OFFSET),
                             {this, [this] { close(); }}, delay);
    TopBar::port().updateNotificationStrip();
    SoundEffects::play(SoundEffects::Cheer);
}

void GetMoreLives::onClickFreeLives() {
    close();
    // offerVideo is a free function and uses nothing of the store, which is already closing when
    // the clock calls it.
    TimeMan::callAfter(&offerVideo, VIDEO_OFFER_SECONDS);
}

void GetMoreLives::onClickAskFriends() {
    // Only this button is turned off, so the other offers still take taps. It comes back on if the
    // player returns from the mail screen without being logged in.
    _friendButton->setInteractive(false);
    if (LoginHelper::isLoggedIn()) return askForLives();
    AccountScreens::port().showMailUpsell(
        {this, [this] { LoginHelper::isLoggedIn() ? askForLives() : _friendButton->setInteractive(true); }});
}

void GetMoreLives::askForLives() {
    // The callback is taken out before the close, so that closing the store does not run it. It
    // goes to the mail screen instead.
    const Callback<> onClose = std::exchange(_onCloseFunction, {});
    close();
    MailScreens::port().queueAskForLivesOnce(onClose);
}

void GetMoreLives::onClickClose() {
    // Only this click is logged as an exit; the other ways out in this class call close directly.
    EventUtils::customEvent("", 1, "1", "UI", "exit", "life_store");
    NewDialogBase::onClickClose();
}

void GetMoreLives::close(const Callback<>& onClose) {
    // A second close still runs its callback, so a caller that waits for it is not left hanging.
    if (isClosing()) return onClose();
    // Only the store that openStore refers to clears it, so an older store that closes late does
    // not wipe out a newer one.
    if (openStore.lock().get() == this) openStore = {};
    // Otherwise the clock would go on updating the countdown of a store that is closing.
    TimeMan::cancelCall({this, &GetMoreLives::setNextLifeText});
    NewDialogBase::close(onClose);
}
