// The screens of the desktop's social login.
#include "gallery/Screen.h"
#include "platform/InputEvents.h"
#include "platform/services/SocialSheet.h"

namespace {

using platform::SocialSheet;

// Shows the social sheet for a login, with a name typed in, and for an account. The latest sheet
// is held by a weak reference, which doesn't keep it alive, so closeSheet does nothing once it has
// gone.
WeakRef<SocialSheet> openSheet;

void showSheet(SocialSheet::Kind kind, const std::string& name) {
    openSheet = make<SocialSheet>(kind, name);
}

void closeSheet() {
    if (const auto sheet = openSheet.lock()) sheet->close();
}

void showLogin() {
    showSheet(SocialSheet::Kind::Login, "");
    platform::typeText("Birdie Malone");
}

const Screen login("social-login", &showLogin, &closeSheet);
const Screen account(
    "social-account", [] { showSheet(SocialSheet::Kind::Account, "Wilhelmina Wedge"); }, &closeSheet);

} // namespace
