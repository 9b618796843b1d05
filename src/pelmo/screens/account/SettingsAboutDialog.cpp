// The about dialog.
#include "pelmo/screens/account/SettingsAboutDialog.h"

#include "messages/Message.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/native/DOVEruInterface.h"
#include "pelmo/screens/account/SettingsCredits.h"
#include "platform/Device.h"

namespace {

// Draws the about layout and lays live buttons over the places of the drawn ones. Three of them
// share a table that says how each page is opened, through the DOVEru library or as a web address.
// The fourth leads on to the credits.
constexpr char LAYOUT[] = "link_settings_about";

struct Page {
    const char* button;
    const char* captionKey;
    // The flag and the address are held as pointers, so a value that changes while the dialog
    // stands counts at the next tap.
    const bool* useLibrary;
    void (*showInLibrary)();
    const std::string* url;
};

constexpr Page PAGES[] = {
    {"inst_terms", "SETTINGS_TERMS", &GameSettings::UseDoveruLegal, &DOVEruInterface::showLegal,
     &GameSettings::LegalURL},
    {"inst_privacy", "SETTINGS_PRIVACY", &GameSettings::UseDoveruPrivacy, &DOVEruInterface::showPrivacy,
     &GameSettings::PrivacyURL},
    {"inst_support", "SETTINGS_SUPPORT", &GameSettings::UseDoveruSupport, &DOVEruInterface::showSupport,
     &GameSettings::SupportURL},
};

void openPage(const Page& page) {
    // All three conditions must hold for the library. With Korean as the language, the address is
    // opened even where the library is supported.
    if (*page.useLibrary && DOVEruInterface::isSupported() && LocalizedStrings::Language() != "ko") {
        page.showInLibrary();
    } else {
        platform::Device::openUrl(*page.url);
    }
}

} // namespace

SettingsAboutDialog::SettingsAboutDialog()
    : NewDialogBase(LAYOUT) {}

void SettingsAboutDialog::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    NewDialogModList mods;
    mods.setFrame("inst_wizzle_title", LocalizedStrings::Language())
        .setText("VersionText", L("SETTINGS_COPYRIGHT_VERSION", {{"version", msg::CLIENT_VERSION}}))
        .hideElement("inst_credits");
    for (const Page& page : PAGES) mods.hideElement(page.button);
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);

    // The lambda keeps a reference into PAGES, which has static storage and so outlives the
    // dialog.
    for (const Page& page : PAGES)
        prepareAndInstallStretchableButton(page.button, [&page] { openPage(page); }, L[page.captionKey],
                                           {.color = "blue"});
    prepareAndInstallStretchableButton("inst_credits", {this, &SettingsAboutDialog::showCredits},
                                       L["SETTINGS_CREDITS"]);
}

void SettingsAboutDialog::showCredits() {
    // A second tap while the credits are active opens no second copy.
    if (!isClosing() && !isActive<SettingsCredits>()) make<SettingsCredits>()->show();
}
