// Asks the player to turn on push notifications.
#include "pelmo/ui/notices/PushEnrollDialog.h"

#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Platform.h"
#include "pelmo/native/DOVEruInterface.h"
#include "zeph/TimeMan.h"

#include <algorithm>

namespace {

// Gets the player's consent to push notifications, or goes on without asking. showDialog() runs
// the closure at once where push is unsupported or consent is already stored; otherwise a game
// setting chooses between showing the dialog and registering straight away. In the dialog only
// confirm() stores consent, and the callback that close() hands on reads it back to decide whether
// to register. Closing without consent stores nothing, so a later showDialog() can ask again.
constexpr char LAYOUT[] = "link_pushOptIn";
constexpr char AGREED[] = "pushNotificationsRegistered";

bool hasAgreed() {
    return LocalStorage::GameData()[AGREED].asBool();
}

void rememberAgreement() {
    LocalStorage::GameData().set(AGREED, true);
    LocalStorage::update();
}

} // namespace

void PushEnrollDialog::showDialog(int messageType, const Callback<>& closure, const std::string& friendName) {
    if (!Platform::current().isPushSupported() || hasAgreed()) return closure();
    if (GameSettings::ShowWizzlePushDialog) return make<PushEnrollDialog>(messageType, friendName, closure)->show();
    rememberAgreement();
    DOVEruInterface::ph_RegisterForPushNotifications();
    // Here the closure runs after showDialog() has returned, while the early exit above runs it
    // before; callers must cope with both.
    TimeMan::callAfterNextFrame(closure);
}

void PushEnrollDialog::debugShow(int messageType, const Callback<>& onShow) {
    make<PushEnrollDialog>(messageType)->show(onShow);
}

// A message type out of range becomes the nearest valid one, since its number later forms the key
// of the body text.
PushEnrollDialog::PushEnrollDialog(int messageType, std::string friendName, const Callback<>& closure)
    : NewDialogBase(LAYOUT)
    , _messageType(std::clamp(messageType, PUSH_DIALOG_MESSAGE_1, PUSH_DIALOG_MESSAGE_4))
    , _friendName(std::move(friendName))
    , _closure(closure.retained()) {
    setDialogTitle(L[_messageType == PUSH_DIALOG_MESSAGE_4 ? "PUSH_NOTIFICATION_TITLE_2" : "PUSH_NOTIFICATION_TITLE"]);
}

void PushEnrollDialog::close(const Callback<>& onClose) {
    // Taking the closure out of the member means a second close() finds it empty, so it runs no
    // more than once.
    const auto closed = [closure = std::exchange(_closure, {}), onClose = onClose.retained()] {
        if (hasAgreed()) DOVEruInterface::ph_RegisterForPushNotifications();
        closure();
        onClose();
    };
    NewDialogBase::close(closed);
}

void PushEnrollDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    const std::string body = L("PUSH_NOTIFICATION_BODY_" + std::to_string(_messageType), {{"friend", _friendName}});
    // A friend's long name is cut short, rather than the whole text shrinking far.
    NewDialogModList mods;
    _friendName.empty() ? mods.setText("inst_txt", body) : mods.setCutText("inst_txt", body, {_friendName});
    // The layout's own button is hidden because a working one is installed under the same name
    // next.
    prepareAndInstallComponent(LAYOUT, {}, 1, mods.hideElement("inst_Orange_Med"));
    prepareAndInstallStretchableButton("inst_Orange_Med", {this, &PushEnrollDialog::confirm},
                                       L[_messageType == PUSH_DIALOG_MESSAGE_4 ? "DO_IT" : "YOU_BET"]);
}

void PushEnrollDialog::confirm() {
    // Consent must be stored before close(), whose callback registers only if it finds it.
    rememberAgreement();
    if (!isClosing()) close();
}
