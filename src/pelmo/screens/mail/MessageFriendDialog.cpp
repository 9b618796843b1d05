// Lets the player send a friend one of three ready-made messages.
#include "pelmo/screens/mail/MessageFriendDialog.h"

#include "base/Log.h"
#include "base/Text.h"
#include "glimmet/MouseEvent.h"
#include "glimmet/elements/GlimRect.h"
#include "messages/proto/mail.pb.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/model/friends/FriendsList.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

#include <fmt/format.h>

namespace {

// Offers three ready-made texts as rows, lets the player tick one and sends it to the friend
// through the server, with a push notification. The constructor picks the texts by message type,
// fills in the hole number and shuffles them; from then on a row number indexes both _texts and
// _checks. Choosing a row enables the button. Sending goes ahead at once if push is registered;
// otherwise the player is first asked to enrol, and _pending blocks rows and button meanwhile.
constexpr char LAYOUT[] = "link_taunt";
// Rows read _texts[0] to _texts[2] unchecked, so each family needs at least this many texts; the
// smallest has 4.
constexpr int ROWS = 3;
constexpr double ROW_GAP = 5;
constexpr double CHECK_SECONDS = 0.33;
// The wait between a successful enrolment and the sending of the message.
constexpr double REGISTRATION_SECONDS = 10;
constexpr int PUSH_SECONDS_TO_LIVE = 3600;
constexpr int PUSH_VERSION = 74766;
constexpr int REPORTED_CHARACTERS = 20;

// A group of texts under the string keys prefix + 0 to prefix + (texts - 1). aboutGivenHole tells
// whether they speak of the hole the caller names or of the player's current one.
struct Family {
    const char* prefix;
    int texts;
    bool aboutGivenHole;
};
// By message type, from 1.
constexpr std::array<Family, 6> FAMILIES{{{"FRIEND_MESSAGE_AHEAD_", 5, false},
                                          {"FRIEND_MESSAGE_BEHIND_", 5, false},
                                          {"FRIEND_MESSAGE_SAME_", 5, false},
                                          {"FRIEND_MESSAGE_LEADER_NOT_COMPLETED_", 4, true},
                                          {"FRIEND_MESSAGE_LEADER_HIGHER_", 5, true},
                                          {"FRIEND_MESSAGE_LEADER_LOWER_", 5, true}}};

bool isRegisteredForPush() {
    // Read from the stored game data at each call, so a registration made while the dialog is open
    // is seen by the next check.
    return LocalStorage::GameData()["pushNotificationsRegistered"].asBool();
}

void sendPlayerMessage(const std::string& text, const FriendData& recipient) {
    const auto self = FriendsList::getSelfData();
    const std::string header = L("FRIEND_MESSAGE_RECEIVED_TITLE", {{"player", self->name()}});
    msg::SendPlayerMessage request;
    request.set_message_content(text);
    request.set_message_header(header);
    msg::SendPushMessage& push = *request.mutable_push_message();
    *push.add_recipients() = recipient.userid();
    // The two are joined with nothing added, so a space or colon between them has to come from the
    // header string itself.
    push.set_message_content(header + text);
    push.set_extra_data("{}");
    push.set_ttl(PUSH_SECONDS_TO_LIVE);
    push.set_version(PUSH_VERSION);

    Log::info("SENDING MESSAGE TO " + Text::quoted(recipient.name()));
    const auto onAnswer = [](const ServerError* error) {
        if (error) Log::info("ERROR SENDING PLAYER TO PLAYER MESSAGE " + std::to_string(error->errorID));
    };
    // Not retried, and an error is just logged. The brag is recorded on the next line without
    // waiting for the answer.
    ServerGate::sendMessage(request, onAnswer, {.retry = false});
    FriendsList::sentBragToFriend(recipient);
    EventUtils::customEvent("prefab", 1, "1", "social", "player_message", "",
                            Value::Object{{"send", self->zezeID()},
                                          {"s_hole", self->getCurrentHole()},
                                          {"rec", recipient.zezeID()},
                                          {"r_hole", recipient.getCurrentHole()},
                                          {"msg", Text::left(text, REPORTED_CHARACTERS)}});
}

} // namespace

void MessageFriendDialog::show(int messageType, const Ref<FriendData>& recipient, int holeID,
                               const Callback<>& onClose) {
    if (!Platform::current().isPushSupported()) return onClose();
    // A device that is already registered registers afresh here. One that isn't is left alone
    // until onSend asks the player.
    if (isRegisteredForPush()) DOVEruInterface::ph_RegisterForPushNotifications();
    const auto dialog = make<MessageFriendDialog>(messageType, recipient, holeID);
    dialog->setOnCloseFunction(onClose);
    dialog->show();
}

MessageFriendDialog::MessageFriendDialog(int messageType, Ref<FriendData> recipient, int holeID)
    : NewDialogBase(LAYOUT)
    , _messageType(messageType)
    , _recipient(std::move(recipient)) {
    // Types count from 1, the table from 0. at() throws for a type outside 1 to 6; type 0 becomes
    // a huge index and throws as well.
    const Family& family = FAMILIES.at(static_cast<size_t>(messageType - 1));
    // With hole 120, type 4 speaks of hole 120, while type 1 speaks of the player's current hole
    // whatever was passed.
    const int hole = family.aboutGivenHole && holeID != 0 ? holeID : FriendsList::getSelfData()->getCurrentHole();
    for (int index = 0; index < family.texts; ++index) {
        _texts.push_back(Text::replaceAll(L[family.prefix + std::to_string(index)], "%num%", std::to_string(hole)));
    }
    // Shuffled once, so the rows show a random three of the four or five texts. The order must not
    // change after this, because select and send use the row as the index.
    Util::arrayShuffle(_texts);
}

void MessageFriendDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    const std::string name = LocalizedStrings::toUpperCase(_recipient->name());
    NewDialogModList mods;
    // The button and the ticks are hidden in the drawn body, since live ones are installed in
    // their places below.
    mods.hideElement("inst_button")
        .setCutText("inst_headerText", L("FRIEND_MESSAGE_SEND_TITLE", {{"player", name}}), {name});
    for (int row = 0; row < ROWS; ++row) {
        mods.setText(fmt::format("inst_message_{}.inst_captionText", row), _texts[row]);
        mods.hideElement(fmt::format("inst_greenCheck_{}", row));
    }
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    // Rows are added in order because addRow appends to _checks: the tick of row 2 has to become
    // _checks[2].
    for (int row = 0; row < ROWS; ++row) addRow(row);
    _button = prepareAndInstallStretchableButton("inst_button", {this, &MessageFriendDialog::onSend}, L["SEND"]);
    _button->disable();
}

void MessageFriendDialog::addRow(int row) {
    _checks.push_back(prepareAndInstallComponent("link_greenCheck_paint", fmt::format("inst_greenCheck_{}", row)));
    _checks.back()->setVisible(false);

    const std::string part = fmt::format("inst_message_{}", row);
    const Rect bounds = getElementBounds(part);
    // An unseen rectangle over the row takes the press. It is 5 units shorter than the row, so a
    // strip at the bottom belongs to no row.
    const auto area = addChild(make<GlimRect>(bounds.width, bounds.height - ROW_GAP, 0x000000));
    area->setName(part);
    area->setPosition(bounds.topLeft());
    area->setAlpha(0);
    keep(area->addEventListener(MouseEvent::MOUSE_DOWN, {this, [this, row] { select(row); }}));
}

void MessageFriendDialog::select(int row) {
    if (_pending || isClosing()) return;
    SoundEffects::play("notificationStripSlide");
    // Stores the new choice and hands back the old one. Pressing the chosen row again plays the
    // sound but leaves tick and button as they are.
    const std::optional<int> before = std::exchange(_selected, row);
    if (before == row) return;

    _checks[row]->setVisible(true);
    _checks[row]->setScale(0);
    // Alpha is animated along with the scale, because a tick that was faded out by an earlier
    // change of row has to become opaque again.
    GenericEaser::scaleTo(_checks[row], 1, 1, CHECK_SECONDS, GenericEaser::ELASTIC)->addProp("alpha", 1, 1);
    if (before) GenericEaser::fadeOut(_checks[*before], CHECK_SECONDS);
    // The argument is true just for the first choice, when the button leaves its disabled state.
    _button->enable(!before);
}

void MessageFriendDialog::onSend() {
    if (_pending || !_selected || isClosing()) return;
    if (isRegisteredForPush()) return send();
    // From here select and onSend ignore presses, so the chosen row can't change and no second
    // send can start.
    _pending = true;
    _button->disable();
    EventUtils::customEvent(_recipient->userIDText(), 1, "1", "UI", "Open", "profile_message_perm_needed");
    PushEnrollDialog::showDialog(PushEnrollDialog::PUSH_DIALOG_MESSAGE_4,
                                 {this, &MessageFriendDialog::onEnrolmentEnded}, _recipient->name());
}

void MessageFriendDialog::onEnrolmentEnded() {
    if (isRegisteredForPush()) {
        EventUtils::customEvent(_recipient->userIDText(), 1, "1", "UI", "Open", "profile_message_perm_on");
        // _pending stays true during the wait, which keeps the button from sending the same
        // message twice.
        return TimeMan::callAfter({this, &MessageFriendDialog::send}, REGISTRATION_SECONDS);
    }
    // The player did not enrol: rows and button work again, and the chosen row is kept for another
    // try.
    _pending = false;
    if (!isClosing()) _button->enable(false);
}

void MessageFriendDialog::send() {
    if (!_selected) return;
    EventUtils::customEvent(_recipient->userIDText(), 1, FriendsList::getSelfData()->getCurrentHole(), "UI", "Open",
                            fmt::format("profile_message_{}_{}", _messageType, *_selected));
    sendPlayerMessage(_texts[*_selected], *_recipient);
    // After the wait for registration the player may already be closing the dialog, so the state
    // is asked first.
    if (!isClosing()) close();
}
