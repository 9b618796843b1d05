// Introduces tournaments, and flies their medal into the footer.
#include "pelmo/screens/tournament/NewFeatureTournament.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/topbar/footer/FooterIcons.h"

namespace {

constexpr char LAYOUT[] = "link_newFeatureDovavivu";
constexpr double LANDED_SCALE = 0.45;

FooterIcons& footerIcons() {
    return NotificationStrip::instance()->icons();
}

} // namespace

NewFeatureTournament::NewFeatureTournament(const Callback<>& onClose)
    : NewFeatureDialog(LAYOUT) {
    setName("tournamentIntroduction");
    setOnCloseFunction(onClose);
}

// Hidden before the dialog appears, so that the medal is not seen in the footer while the dialog
// still holds it.
void NewFeatureTournament::show(const Callback<>& onShow) {
    footerIcons().hideTournamentIcon(true);
    NewFeatureDialog::show(onShow);
}

// Undoes the hiding however the dialog ends, also when the medal was never sent. The icon is
// updated while still hidden.
void NewFeatureTournament::close(const Callback<>& onClose) {
    footerIcons().updateTournament();
    footerIcons().hideTournamentIcon(false);
    NewFeatureDialog::close(onClose);
}

// The button calls sendIcon(), which sets the medal flying to the footer; its landing in
// onIconArrival() closes the dialog.
void NewFeatureTournament::createDialogElements() {
    NewFeatureDialog::createDialogElements();
    installIntroduction(LAYOUT, "link_Medal",
                        NewDialogModList()
                            .setText("inst_tokensText", L["TOURNEE_TUTORIAL_LINE_1"])
                            .setText("inst_collectText", L["TOURNEE_TUTORIAL_LINE_2"]),
                        {this, &NewFeatureTournament::sendIcon});
}

void NewFeatureTournament::sendIcon() {
    flyIcon(footerIcons().getTournamentIconPos(), 1, 0, LANDED_SCALE);
}

// The flown medal vanishes as close() brings back the footer's own icon.
void NewFeatureTournament::onIconArrival() {
    _icon->setVisible(false);
    // The dialog may have begun to close during the flight, and must not do so twice.
    if (!isClosing()) close();
}
