// Says that a tournament hole ended without its challenge being met.
#include "pelmo/screens/tournament/NewTournamentChallengeFailPopup.h"

#include "pelmo/core/LocalizedStrings.h"

namespace {

constexpr char LAYOUT[] = "link_eventChallengeFail";

} // namespace

NewTournamentChallengeFailPopup::NewTournamentChallengeFailPopup()
    : NewDialogBase(LAYOUT) {
    setName("challengeFail");
    setDialogTitle(L["TOURNAMENT_CHALLENGE_FAIL_TITLE"]);
}

void NewTournamentChallengeFailPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    // The layout's own button is hidden because a live one is installed at the same spot below.
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList()
                                   .setText("inst_text", L["TOURNAMENT_CHALLENGE_FAIL_TEXT"], "inst_textBounds")
                                   .hideElement("inst_button"));
    // A second press while the dialog is closing does nothing.
    const auto dismiss = [this] {
        if (!isClosing()) onClickClose();
    };
    // The back key presses this button, so it takes the same guarded way out. The caption is drawn
    // anew for each dialog.
    pressedByBack(prepareAndInstallStretchableButton(
        "inst_button", {this, dismiss}, StretchableButton::getRandomBummerButtonString(), {.jiggly = true}));
}
