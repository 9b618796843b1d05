// Introduces the course picker.
#include "pelmo/topbar/NewFeatureCourseMenu.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Builds the introduction from its layout. A tap on the button wiggles the icon, sendIcon then
// flies it to the footer, and its landing announces the course menu and closes the dialog.
constexpr char LAYOUT[] = "link_newFeatureCourseMap";

} // namespace

NewFeatureCourseMenu::NewFeatureCourseMenu(const Callback<>& onClose)
    : NewFeatureDialog(LAYOUT) {
    setOnCloseFunction(onClose);
}

void NewFeatureCourseMenu::createDialogElements() {
    NewFeatureDialog::createDialogElements();
    installIntroduction(LAYOUT, "link_courseMenuIcon",
                        NewDialogModList()
                            .setText("inst_tokensText", L["NEW_FEATURE_COURSE_MENU"])
                            .setText("inst_collectText", L["NEW_FEATURE_COURSE_MENU_DESC"]),
                        {this, &NewFeatureCourseMenu::onClickButton});
}

void NewFeatureCourseMenu::onClickButton() {
    GenericEaser::wiggle(_icon, 12, 0.25, {this, &NewFeatureCourseMenu::sendIcon});
}

void NewFeatureCourseMenu::sendIcon() {
    // The dialog may have been closed during the quarter-second wiggle.
    if (isClosing()) return;
    FooterIcons& icons = NotificationStrip::instance()->icons();
    // The footer gets its icon first, as the flight ends at that icon's position.
    icons.addCourseMenuIcon();
    flyIcon(icons.getCoursePickerIconPos(), 1, 0, 0.45);
}

void NewFeatureCourseMenu::onIconArrival() {
    // The footer's own icon stands in this place now.
    _icon->setVisible(false);
    NotificationStrip::instance()->icons().signalCourseMenuAvailable();
    if (!isClosing()) close();
}
