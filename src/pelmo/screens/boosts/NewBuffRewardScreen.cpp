// Announces a buff that the player has been given, and offers to activate it at once.
#include "pelmo/screens/boosts/NewBuffRewardScreen.h"

#include "base/Json.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/text/GlimTextRendered.h"
#include "messages/proto/mail.pb.h"
#include "messages/proto/player.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/boosts/BuffDefHandler.h"
#include "pelmo/model/boosts/PerkBuffManager.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/boosts/ActivationPrompts.h"
#include "pelmo/screens/boosts/BoostLook.h"
#include "pelmo/screens/boosts/BuffIconFlight.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "platform/clips/MovieClip.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"

namespace {

// Shows a granted buff in three phases: building the elements, recording the claim once the dialog
// is ready, and leaving. The notification's data carries state from one showing to the next: the
// constructor reads it into two flags, and markNotification writes to it. The main button either
// just closes the screen or leads through confirm, activate and onActivateReply, which schedules
// the close on success. Leaving goes through close, an icon flight if one is due, and then leave,
// where the claim callback runs. _leaving and _hasLeft keep repeated closes and late replies from
// starting that work again.
constexpr char LAYOUT[] = "link_boost_claimActivate";
constexpr double CLOSE_DELAY = 1.1;
constexpr double TIMER_GAP = 5;
constexpr double TIMER_WIDTH = 180;

// Data that is missing or unreadable counts as an empty record, so that the claim still marks it.
Value dataOf(const std::shared_ptr<msg::Notification>& notification) {
    // This value, unlike the record below, is not an object. onDialogReady and markNotification
    // test for that before they use the notification pointer.
    if (!notification) return {};
    if (notification->message_data().empty()) return Value::Object{{"header", ""}};
    return Inbox::dataOf(*notification);
}

} // namespace

Ref<NewBuffRewardScreen> NewBuffRewardScreen::open(int id, int quantity, const Callback<>& onShow,
                                                   const Callback<>& onClaimPrize,
                                                   std::shared_ptr<msg::Notification> notification) {
    // The constructor dereferences the definition, so an unknown id must be turned away before
    // anything is made.
    if (!BuffDefHandler::getBuff(id)) {
        onClaimPrize();
        return {};
    }
    const auto screen = make<NewBuffRewardScreen>(id, quantity, onClaimPrize, std::move(notification));
    screen->show(onShow);
    return screen;
}

// _claimOnly is settled once, here: without a server session, or for a locked or instant buff, the
// main button only closes the screen.
NewBuffRewardScreen::NewBuffRewardScreen(int id, int quantity, const Callback<>& onClaimPrize,
                                         std::shared_ptr<msg::Notification> notification)
    : ChainableDialog(LAYOUT)
    , _buff(*BuffDefHandler::getBuff(id))
    , _quantity(quantity)
    , _onClaimPrize(onClaimPrize.retained())
    , _notification(std::move(notification))
    , _claimOnly(!ServerGate::hasServerSession() || PerkBuffManager::isDefLocked(&_buff) || _buff.instant()) {
    if (const auto previous = findOpen<NewBuffRewardScreen>()) previous->close();
    const Value data = dataOf(_notification);
    // Both flags describe the notification as it was before this showing. The claim that
    // onDialogReady records does not change _alreadyClaimed.
    _alreadyClaimed = data.has("claimed");
    _activated = data.has("activated");
    if (_buff.instant()) _instantEntry = PerkBuffManager::getActivePerkBuffByID(id);
    setName("buffReward");
    setDialogTitle(L[_buff.instant() ? "INSTANTLY_WIBOOSTED" : "BUFF_REWARD_SCREEN_TITLE"]);
}

NewBuffRewardScreen::~NewBuffRewardScreen() = default;

// ---- Building

void NewBuffRewardScreen::createDialogElements() {
    ChainableDialog::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    NewDialogModList mods;
    mods.setText("inst_txt", PerkBuffManager::getDescriptionString(&_buff));
    _quantity > 1 ? mods.setText("inst_boostAmt", Util::quantityFormat(_quantity)) : mods.hideElement("inst_boostAmt");
    for (const char* spot : {"inst_upsell", "inst_activate", "inst_previous_button", "inst_next_button"})
        mods.hideElement(spot);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    addBullets();

    NewDialogModList iconMods;
    BoostLook::showKind(iconMods, {}, _buff);
    _icon = prepareAndInstallComponent(BoostLook::ICON_CLIP, "inst_upsell", 1, iconMods);
    // The fuse becomes a child of _icon, so the icon has to be installed first.
    if (_activated) lightFuse();
    addMainButton();
    installMailArrows();
}

void NewBuffRewardScreen::addBullets() {
    const std::string time = _buff.instant() ? L["ENDS_IN_LC"] : BoostLook::duration(_buff);
    // The two lines read in one case, capitals, as the boosts' list sets where a boost applies, whatever case the
    // strings of the duration and of the restriction have.
    const auto box = prepareAndInstallBulletTextBoxWithTag(
        "inst_text", BoostLook::BULLET_CLIP,
        {LocalizedStrings::toUpperCase(PerkBuffManager::getRestrictionString(&_buff)),
         LocalizedStrings::toUpperCase(time)});
    if (!_instantEntry) return;
    // The bounds are relative to the text box, but the timer is a child of the dialog, hence the
    // shift by the box's position. With the line's right edge at 100 after that shift, the timer
    // starts at 105.
    const Rect line = box->getTextBounds(2).value_or(Rect{}).translated(getElementPosition("inst_text"));
    _timerText = addChild(make<GlimTextRendered>(TIMER_WIDTH, line.height * 2,
                                                 BoostLook::countdown(_instantEntry->expiresIn()), box->format()));
    _timerText->setFilters(box->filters());
    _timerText->setPosition(line.right() + TIMER_GAP, line.top());
    _frames = TimeMan::frameListen({this, &NewBuffRewardScreen::updateTimer});
}

void NewBuffRewardScreen::addMainButton() {
    // A buff claimed earlier but not activated can still be activated: its button is live while
    // _claimOnly is false. With the same data but no server session, the button is disabled and
    // reads as claimed.
    const bool done = _activated || (_claimOnly && _alreadyClaimed);
    std::string label;
    if (_buff.instant())
        label = done ? L["BUFF_ACTIVATED"] : StretchableButton::getRandomButtonString();
    else if (_claimOnly)
        label = L[done ? "PRIZE_CLAIMED" : "CLAIM_PRIZE"];
    else
        label = L[done ? "BUFF_ACTIVATED" : "BUFF_ACTIVATE"];
    const auto button =
        prepareAndInstallStretchableButton("inst_activate", {this, &NewBuffRewardScreen::onClickMain}, label);
    if (done) button->disable();
}

void NewBuffRewardScreen::lightFuse() {
    const auto fuse = _icon->addChild(BoostLook::makeFuse(*createClip(LAYOUT), "inst_upsell.inst_fuse"));
    // The fuse's position is in the layout's coordinates and must become relative to the icon. A
    // fuse at (130, 90) with the icon's spot at (100, 100) ends up at (30, -10).
    fuse->setPosition(fuse->position() - getElementPosition("inst_upsell"));
    BoostLook::startAtRandomFrame(*fuse);
}

void NewBuffRewardScreen::updateTimer(const UpdateEvent& event) {
    const double seconds = _instantEntry->expiresIn();
    // When no time is left the text keeps its last value.
    if (seconds > 0) _timerText->setText(BoostLook::countdown(seconds - event.UpdateActualDelta));
}

// ---- Claiming and activating

void NewBuffRewardScreen::onDialogReady() {
    ChainableDialog::onDialogReady();
    if (_alreadyClaimed || _activated) return;
    // Set before the notification is checked, so the icon also flies for a buff that came without
    // one. A screen reopened on a claimed buff returns above and sends no icon unless the buff is
    // then activated.
    _sendIcon = true;
    if (!dataOf(_notification).isObject()) return;
    markNotification("claimed");
    if (_buff.instant()) markNotification("activated");
    Inbox::addNotificationViewed(_notification->id());
}

void NewBuffRewardScreen::markNotification(const char* key) {
    // The data is read afresh for each mark, so marks add up: empty data becomes a record with
    // header, body and "claimed", and a later "activated" joins them.
    Value data = dataOf(_notification);
    if (!data.isObject()) return;
    data.set("body", L["NOTIFICATION_PRIZE_CLAIMED"]);
    data.set(key, 1);
    _notification->set_message_data(Json::write(data));
}

void NewBuffRewardScreen::onClickMain() {
    if (_leaving || !interactive()) return;
    if (_claimOnly) return close();
    // Blocks further taps while the prompt and the request are under way. Nothing here turns input
    // back on, because each outcome ends in closing the screen.
    setInteractive(false);
    ActivationPrompts::confirm(_buff, {this, &NewBuffRewardScreen::activate},
                               {this, &NewBuffRewardScreen::closeErrorDialogCallback});
}

void NewBuffRewardScreen::activate() {
    RefreshingData::show();
    // A false return is handled as a failed reply, so the notice is cleared and the failure shown
    // in one place.
    if (!PlayerItems::activateBuff(_buff.id(), {this, &NewBuffRewardScreen::onActivateReply})) onActivateReply(nullptr);
}

void NewBuffRewardScreen::onActivateReply(const msg::ActivateBuffReply* reply) {
    RefreshingData::clear();
    const Callback<> closeScreen{this, &NewBuffRewardScreen::closeErrorDialogCallback};
    if (!reply || !reply->has_activated_buff()) return ActivationPrompts::showFailure(closeScreen);

    // Recorded even if the screen is already leaving, since the buff has been activated all the
    // same.
    markNotification("activated");
    EventUtils::customEvent(std::to_string(_buff.id()), 1, "1", "buff", "buff_activation", "popup");
    // Past this point _icon is needed, and a screen that is leaving may already have given it to
    // the flight.
    if (_leaving) return;
    _sendIcon = _activated = true;
    lightFuse();
    TimeMan::callAfter(closeScreen, CLOSE_DELAY);
}

// ---- Leaving

void NewBuffRewardScreen::close(const Callback<>& onClose) {
    // Once leave has handed over the callback list, a callback added to it would never run, so it
    // is called directly.
    if (_hasLeft) return onClose();
    const Ref<NewBuffRewardScreen> self = this;
    _closeCallbacks.push_back(onClose.retained());
    // A second close during the flight only queues its callback; the first one carries on.
    if (std::exchange(_leaving, true)) return;
    setInteractive(false);
    // Drops the delayed close from a successful activation if the screen is closed sooner.
    TimeMan::cancelCall({this, &NewBuffRewardScreen::closeErrorDialogCallback});
    if (!isChaining()) return animateIconToNotification({this, &NewBuffRewardScreen::leave});
    // The next message slides in at once, and needs this one's backdrop.
    animateIconToNotification();
    leave();
}

void NewBuffRewardScreen::animateIconToNotification(const Callback<>& onComplete) {
    // Clearing the flag allows one flight per request. With none due, the completion runs at once,
    // so close goes straight on to leave.
    if (!std::exchange(_sendIcon, false)) return onComplete();
    flyBuffIcon(std::exchange(_icon, {}), _activated, onComplete);
}

void NewBuffRewardScreen::leave() {
    // Set before the claim callback, so that a close made from inside it is answered at once.
    _hasLeft = true;
    _onClaimPrize.callOnce();
    _frames.reset();
    ChainableDialog::close([callbacks = std::exchange(_closeCallbacks, {})] {
        for (const auto& callback : callbacks) callback();
    });
}
