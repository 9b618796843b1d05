// The login prompt, the options and the dialogs behind them.
#include "gallery/Screen.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/screens/account/LoginScreen_v2.h"
#include "pelmo/screens/account/NewNotificationsDialog.h"
#include "pelmo/screens/account/SettingsAboutDialog.h"
#include "pelmo/screens/account/SettingsCredits.h"
#include "pelmo/screens/account/SettingsDialog.h"

namespace {

void showOptions() {
    LocalStorage::GameData().set("pushNotificationsRegistered", true);
    make<SettingsDialog>()->show();
}

void showCredits(drive::Session& session) {
    make<SettingsCredits>()->show();
    session.wait(12);
}

// Closing the prompt leaves a banner, which would hang over the next screens.
void closePrompt(drive::Session& session) {
    DialogBase::closeAll();
    session.wait(6);
}

const Screen about("account-about", [] { make<SettingsAboutDialog>()->show(); });
const Screen credits("account-credits", &showCredits);
const Screen login(
    "account-login", [] { LoginScreen_v2::showPrompt(); }, &closePrompt);
// The mailbox's, whose lines come from strings of its own.
const Screen mailLogin(
    "account-login-mail", [] { LoginScreen_v2::showMailUpsell(); }, &closePrompt);
const Screen notifications("account-notifications", [] { make<NewNotificationsDialog>()->show(); });
const Screen options("account-options", &showOptions);

} // namespace
