// Introduces the daily challenge.
#include "pelmo/screens/daily/NewFeatureDaily.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"

namespace {

// Introduces the daily challenge with an icon that flies to the footer: the footer's own icon is
// hidden before the dialog shows, and brought up to date when the flying one lands, after which
// the dialog closes.
constexpr char LAYOUT[] = "link_newFeatureDaily";

// The notification strip must exist by the time this is called.
FooterIcons& footerIcons() {
    return NotificationStrip::instance()->icons();
}

} // namespace

NewFeatureDaily::NewFeatureDaily(const Callback<>& onClose)
    : NewFeatureDialog(LAYOUT) {
    setName("dailyIntroduction");
    setOnCloseFunction(onClose);
}

void NewFeatureDaily::show(const Callback<>& onShow) {
    footerIcons().hideDailyIcon();
    NewFeatureDialog::show(onShow);
}

void NewFeatureDaily::createDialogElements() {
    NewFeatureDialog::createDialogElements();
    installIntroduction(LAYOUT, "icon_daily", {}, {this, &NewFeatureDaily::sendIcon});
}

void NewFeatureDaily::sendIcon() {
    flyIcon(footerIcons().getDailyIconPos(), 1, 0, 0.45);
}

void NewFeatureDaily::onIconArrival() {
    _icon->setVisible(false);
    footerIcons().updateDailyReward();
    footerIcons().signalDailyUnlocked();
    // The dialog may have been closed during the flight.
    if (!isClosing()) close();
}
