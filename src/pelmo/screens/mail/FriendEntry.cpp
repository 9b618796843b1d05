// A row of a friend's life: a request that the player answers with a life, or a life that the player accepts.
#include "base/Text.h"
#include "glimmet/GlimStage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/CollectionScreens.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/model/player/ServerState.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/screens/mail/GiftFriendDialog.h"
#include "pelmo/screens/mail/MailDialog.h"
#include "pelmo/screens/mail/MailEntryDialog.h"
#include "pelmo/screens/mail/MailRows.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "zeph/AppBase.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Builds a mailbox row from one gift and runs its two answers, sending a requested life or
// accepting a given one. Both start at the row's button, go straight to FriendsList or through a
// dialog when messages are being chained, and come back with a server error or null. The reply
// updates the stored gift, swaps the button and flies the heart across the stage's top layer.
// Replies can arrive after the row has been cleaned up, so the handlers test cleanedUp() before
// they touch its fields.
constexpr int PICTURE_SIZE = 50;
constexpr double HEART_PIVOT = 30;
constexpr double HEART_SCALE = 0.5;
constexpr double HEART_TURN = -20;
constexpr double HEART_DROP = 18;
constexpr double FLIGHT_SECONDS = 0.4;
// Sets how far the extra points of a flight lie outside its two ends. From (100, 200) to (300, 20)
// they are (50, 20) and (350, -30).
constexpr double BEND = 50;
constexpr double FULL_SIZE = 40;
constexpr double FULL_RISE = 20;
constexpr double FULL_SECONDS = 0.5;

const Ref<GlimElementContainer>& topLayer() {
    return GlimStage::current()->getLayerTop();
}

} // namespace

// The base class is built before _person takes over the pointer, so its arguments can still read
// person. Of the gift only the id is kept.
FriendEntry::FriendEntry(MailDialog& mailbox, Ref<FriendData> person, msg::Gift& gift)
    : InboxEntry(mailbox, MESSAGE_GIFT, person->zezeID(), "friend", person->name(),
                 L[gift.state() == msg::Gift::REQUESTED ? "HAS_REQUESTED_LIFE" : "HAS_SENT_LIFE"], false)
    , _person(std::move(person))
    , _giftID(gift.gift_id()) {
    cutHeader();
    // Any state other than REQUESTED is offered as a life to accept.
    const bool requested = gift.state() == msg::Gift::REQUESTED;
    setSortPriority(requested ? SORT_PRIORITY_MEDIUM : SORT_PRIORITY_PRIZE_MEDIUM);
    requested ? createButton(L["SEND"], {this, &FriendEntry::send})
              : createButton(L["ACCEPT"], {this, &FriendEntry::accept});

    const MailDialog::RowArt& art = mailbox.rowArt();
    // The row holds this texture itself and disposes of its atlas in cleanup(), unlike the art it
    // borrows through rowArt().
    _heartTexture = mailbox.prepareComponent("link_lifeIcon");
    _heart = addImage(_heartTexture);
    _heart->setInteractive(false);
    _heart->setOffsetX(HEART_PIVOT);
    _heart->setOffsetY(HEART_PIVOT);
    _heart->setScale(HEART_SCALE);
    _heart->setRotation(HEART_TURN);
    _heart->setPosition(mailbox.getElementPosition("inst_icon") + art.heartPosition + Point{0, HEART_DROP});
    _person->getProfilePic(PICTURE_SIZE, {this, &InboxEntry::addProfilePic});
}

// Looks the gift up by id each time, so that no pointer to it is held across a server call. The
// result may be null, and each caller here allows for that.
msg::Gift* FriendEntry::gift() const {
    return PlayerItems::getGift(_giftID);
}

// ---- Sending a life to a friend who asked

void FriendEntry::send() {
    const auto box = mailbox();
    if (!box) return;
    // Outside a chain the life goes at once and the heart flies from the row. In a chain the
    // dialog has its own animation, so its callback sends without the flight.
    if (!MailEntryDialog::isChaining()) return sendLife(true);
    box->setCurrentMessageDisplayed(this);
    const msg::Gift* request = gift();
    // The dialog needs a gift even when the lookup failed. The empty one goes with distributed =
    // true, which makes the dialog's button ignore taps, so it cannot be sent.
    msg::Gift shown = request ? *request : msg::Gift();
    GiftFriendDialog::show(!request || request->state() != msg::Gift::REQUESTED, _person, shown,
                           [this] { sendLife(false); });
}

void FriendEntry::sendLife(bool withFlight) {
    if (cleanedUp()) return;
    disableButton();
    // The reply holds a reference to the row, which therefore outlives the request even if the
    // mailbox lets go of it.
    FriendsList::sendGift(
        _person->userid(), _giftID,
        [self = Ref<FriendEntry>(this), withFlight](const ServerError* error) { self->onSent(error, withFlight); });
}

void FriendEntry::onSent(const ServerError* error, bool withFlight) {
    if (cleanedUp()) return;
    disableButton();
    createCheckMark();
    if (error) return setMessageText(L[error->errorID == msg::ErrorReply::TOO_SOON ? "TOO_SOON" : "SERVER_ERROR"]);
    // Reached only on success, so a failed request leaves the stored state as it was. It is set
    // before the flight, because the closing step below is skipped if the row is cleaned up while
    // the heart is in the air.
    if (msg::Gift* sent = gift()) sent->set_state(msg::Gift::SENT);
    const auto done = [self = Ref<FriendEntry>(this)] {
        if (self->cleanedUp()) return;
        self->setMessageText(L["LIFE_SENT"]);
        // A step from a neighbour still opens the request, shown as answered.
        self->createButton(L["SENT"], {self.get(), &FriendEntry::send}, false);
        // createButton() has put a new button in place, so the earlier disabling no longer counts.
        self->disableButton();
        self->createCheckMark();
        TopBar::port().forceUpdateLives();
    };
    withFlight ? flyHeartToFriend(done) : done();
}

// ---- Accepting a friend's life

void FriendEntry::accept() {
    const auto box = mailbox();
    if (!box) return;
    // One handler serves the row and the reward screen, so both routes settle the gift in the same
    // way.
    const Callback<const ServerError*> result{this, &FriendEntry::handleAcceptGiftCallback};
    if (!MailEntryDialog::isChaining()) return FriendsList::acceptGift(_giftID, result);
    box->setCurrentMessageDisplayed(this);
    const msg::Gift* given = gift();
    RewardScreen_v2::showChainable(
        {RewardClaim::FRIEND_GIFT, 0, 1, _person->name(), L["HAS_SENT_LIFE"], result, _giftID},
        !given || given->state() != msg::Gift::SENT);
}

// A life that the server would not add is told in a message that the player closes, whether the row or the reward
// screen had offered it: the top bar keeps the lives that the game holds. A request that failed on its way is no
// refusal, and may be tried again from the row.
void FriendEntry::handleAcceptGiftCallback(const ServerError* error) {
    const bool full = error && error->errorID == msg::ErrorReply::FULL;
    const bool expired = error && error->errorID == msg::ErrorReply::GIFT_EXPIRED;
    // Told before the cleanedUp() test, so the player hears of a refusal even when the row is
    // gone.
    if (error && error->type == ServerError::SERVER) {
        Alerts::port().tell(L["LIFE_REFUSED_TITLE"], L[full      ? "LIFE_REFUSED_FULL_BODY"
                                                       : expired ? "LIFE_REFUSED_EXPIRED_BODY"
                                                                 : "LIFE_REFUSED_BODY"]);
    }
    if (cleanedUp()) return;
    if (error && !full && !expired) return setMessageText(L["SERVER_ERROR"]);

    // A life refused because lives are full is stored as ACCEPTED, just like one that was added;
    // only expiry has a state of its own.
    if (msg::Gift* given = gift()) given->set_state(expired ? msg::Gift::EXPIRED : msg::Gift::ACCEPTED);
    Value extra = Value::Object{{"giver_player_zeze_id", _person->userIDText()}};
    if (!_person->source().empty()) extra.set("channel", Text::join(_person->source(), ","));
    EventUtils::customEvent("collect_one_life", 1, "1", "items", "item_added", "friend_gift", extra);
    // Has to be read before createButton() takes this button off the row.
    if (button()) CollectionScreens::port().setNextSpawnLocation(button()->localToGlobal());
    createButton(L["PRIZE_CLAIMED"], {this, &FriendEntry::accept}, false);
    disableButton();
    createCheckMark();
    setMessageText(L[full ? "LIVES_FULL" : expired ? "LIFE_EXPIRED" : "LIFE_ACCEPTED"]);
    // An expired gift adds no life, so neither the lives display nor the heart is shown.
    if (expired) return;
    if (const auto box = mailbox()) {
        box->showLives(true, [self = Ref<FriendEntry>(this), full] { self->flyHeartToLives(full); });
    }
}

// ---- The heart's flights

void FriendEntry::flyHeartToLives(bool full) {
    // The heart may have been removed by cleanup() or by an earlier flight. The closing step still
    // has to run, or the lives display opened for the flight would stay.
    if (!_heart || !_heart->parent()) return endFlight(full);
    // Both ends are converted to the top layer's coordinates while the heart still hangs in the
    // row; once it has moved, its old place can no longer be read from it.
    const Point start = topLayer()->globalToLocal(_heart->localToGlobal());
    const Point end = topLayer()->globalToLocal(NotificationStrip::instance()->getLivesIconsPos());
    topLayer()->addChild(_heart);
    _heart->setPosition(start);
    make<BezierTranslate>(
        _heart, start, Point{start.x - BEND, end.y}, end, Point{end.x + BEND, end.y - BEND}, FLIGHT_SECONDS,
        GenericEaser::LINEAR, [self = Ref<FriendEntry>(this), full, end] {
            self->_heart->removeFromParent();
            // The label outlives the flight: its easing's closure holds it until it has risen by
            // FULL_RISE, while endFlight() runs without waiting for it.
            if (full) {
                const auto label = make<GlimTextRendered>(
                    200, 60, L["FULL"],
                    TextStyles::getTextFormat(TextStyles::YELLOW_GAME, FULL_SIZE, clips::TextAlign::Center));
                label->setFilters(TextStyles::getTextFilters(TextStyles::YELLOW_GAME, FULL_SIZE));
                label->center();
                label->setPosition(end);
                topLayer()->addChild(label);
                GenericEaser::ease(label, FULL_SECONDS, GenericEaser::LINEAR, [label] {
                    label->removeFromParent();
                })->addProp("y", end.y, end.y - FULL_RISE);
            }
            self->endFlight(full);
        });
    // Runs beside the path for the same time, so the heart lands at full size and upright.
    // Halfway, its scale is 0.75 and its turn -10.
    GenericEaser::ease(_heart, FLIGHT_SECONDS, GenericEaser::LINEAR)
        ->addProp("scaleX", _heart->scaleX(), 1)
        ->addProp("scaleY", _heart->scaleY(), 1)
        ->addProp("rotation", _heart->rotation(), 0);
}

// Each way through flyHeartToLives() ends here. After cleanup() mailbox() is empty, and only the
// top bar is refreshed.
void FriendEntry::endFlight(bool /*full*/) {
    TopBar::port().forceUpdateLives();
    if (const auto box = mailbox()) box->showLives(false);
}

void FriendEntry::flyHeartToFriend(const Callback<>& onDone) {
    // With no heart to fly, onDone runs at once, so the row still gets its new text and button.
    if (!_heart || !_heart->parent()) return onDone();
    const Point start = topLayer()->globalToLocal(_heart->localToGlobal());
    // The right edge of the visible area at half height: an offset of 20 and a width of 600 give x
    // = 620.
    const Point end{static_cast<double>(AppBase::VisibleOffset + AppBase::VisibleWidth), AppBase::ScreenHeight / 2.0};
    topLayer()->addChild(_heart);
    _heart->setPosition(start);
    make<BezierTranslate>(_heart, start, Point{start.x - BEND, end.y}, end, Point{end.x + BEND, end.y - BEND},
                          FLIGHT_SECONDS, GenericEaser::LINEAR, [heart = _heart, done = onDone.retained()] {
                              heart->removeFromParent();
                              done();
                          });
}

void FriendEntry::cleanup() {
    // In flight the heart is a child of the top layer, so the base class's removal of the row's
    // children would miss it. It leaves the stage before its atlas is disposed of.
    if (_heart) _heart->removeFromParent();
    if (_heartTexture) std::exchange(_heartTexture, {})->atlas()->dispose();
    InboxEntry::cleanup();
}
