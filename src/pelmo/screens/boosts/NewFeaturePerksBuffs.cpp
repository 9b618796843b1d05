// Introduces boosts, and flies their icon into the footer.
#include "pelmo/screens/boosts/NewFeaturePerksBuffs.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"

namespace {

// Hides the footer's boosts icon while the introduction is open, and brings it back when the
// dialog's own icon has flown there. Confirming starts the flight, and the arrival updates the
// footer, signals the unlock and closes the dialog.
constexpr char LAYOUT[] = "link_newFeatureWiboost";
constexpr double FLIGHT_SECONDS = 1;
constexpr double LANDING_SCALE = 0.45;

FooterIcons& footerIcons() {
    return NotificationStrip::instance()->icons();
}

} // namespace

NewFeaturePerksBuffs::NewFeaturePerksBuffs(const Callback<>& onClose)
    : NewFeatureDialog(LAYOUT) {
    setName("boostsIntroduction");
    setOnCloseFunction(onClose);
}

void NewFeaturePerksBuffs::show(const Callback<>& onShow) {
    // Hidden before the dialog appears, so the icon is not already in the footer when its copy
    // flies in.
    footerIcons().hidePerksBuffsIcon();
    NewFeatureDialog::show(onShow);
}

void NewFeaturePerksBuffs::createDialogElements() {
    NewFeatureDialog::createDialogElements();
    NewDialogModList mods;
    mods.setText("inst_tokensText", L["BUFFS_TUTORIAL_LINE_1"]).setText("inst_collectText", L["BUFFS_TUTORIAL_LINE_2"]);
    installIntroduction(LAYOUT, "link_bomb_icon", mods, {this, &NewFeaturePerksBuffs::onConfirm});
}

void NewFeaturePerksBuffs::onConfirm() {
    flyIcon(footerIcons().getPerksBuffsIconPos(), FLIGHT_SECONDS, 0, LANDING_SCALE);
}

void NewFeaturePerksBuffs::onIconArrival() {
    // The flown icon gives way to the footer's own, which would otherwise show beneath it.
    if (_icon) _icon->setVisible(false);
    footerIcons().updatePerksBuffsIcon();
    footerIcons().signalPerksBuffsUnlocked();
    close();
}
