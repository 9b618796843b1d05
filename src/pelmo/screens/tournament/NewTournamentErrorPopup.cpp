// The texts of each kind of tournament error.
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/ui/dialogs/MustRead.h"
#include "pelmo/ui/notices/RefreshingData.h"

#include <array>

namespace {

// Turns an error kind into a title and a text from one table, which the constructor,
// createDialogElements and close index in the same way. open builds the pop-up, attaches the close
// callback and then shows it. A dismissal by the player ends the matter, while a close from
// elsewhere hands the same two texts to MustRead.
constexpr char LAYOUT[] = "link_eventSubmitScore";

struct Keys {
    const char* title;
    const char* text;
};

// In the order of the kinds.
constexpr std::array<Keys, 7> KEYS{{
    {"TOURNAMENT_ENDED_TITLE", "TOURNAMENT_CANNOT_PLAY_TEXT"},
    {"TOURNAMENT_NOT_SIGNED_IN_TITLE", "TOURNAMENT_LOGIN"},
    {"TOURNAMENT_OFFLINE_TITLE", "TOURNAMENT_CONNECT_TEXT"},
    {"TOURNAMENT_NOT_SIGNED_IN_TITLE", "TOURNAMENT_NOT_SIGNED_IN_TEXT"},
    {"TOURNAMENT_ENDED_TITLE", "TOURNAMENT_CANNOT_SUBMIT_TEXT"},
    {"TOURNAMENT_OFFLINE_TITLE", "TOURNAMENT_OFFLINE_TEXT"},
    {"TOURNAMENT_OFFLINE_TITLE", "SERVER_SIGNIN_FAIL"},
}};

} // namespace

NewTournamentErrorPopup::NewTournamentErrorPopup(Kind errorType)
    : NewDialogBase(LAYOUT)
    , _errorType(errorType) {
    setName("tournamentError");
    // Kinds count from 1 and the table from 0, so kind 5, TOURNAMENT_ERROR_CANNOT_SUBMIT, reads
    // KEYS[4]. at() throws for a kind outside 1 to 7, so a new kind needs its own row.
    setDialogTitle(L[KEYS.at(errorType - 1).title]);
    RefreshingData::giveWayTo(*this);
}

void NewTournamentErrorPopup::open(Kind errorType, const Callback<>& onClose) {
    const auto popup = make<NewTournamentErrorPopup>(errorType);
    popup->setOnCloseFunction(onClose);
    popup->show();
}

void NewTournamentErrorPopup::close(const Callback<>& onClose) {
    // Its button and the Back key answer it as its close button does.
    if (!isClosing() && !closedWithCloseButton()) {
        // A further close call while the pop-up is already leaving does not get here, so the
        // message is passed on once.
        const Keys& keys = KEYS.at(_errorType - 1);
        MustRead::tell(L[keys.title], L[keys.text]);
    }
    NewDialogBase::close(onClose);
}

void NewTournamentErrorPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    NewDialogModList mods;
    // inst_submitButton is hidden as artwork because the live OK button is installed under the
    // same name below.
    for (const char* part : {"inst_moreText", "inst_numberText", "inst_medals_total", "inst_stage", "inst_cheer",
                             "inst_mega_points", "inst_mega_icon", "inst_submitButton"}) {
        mods.hideElement(part);
    }
    mods.setText("inst_text", L[KEYS.at(_errorType - 1).text], "inst_textBounds");
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    pressedByBack(prepareAndInstallStretchableButton("inst_submitButton", {this, &NewDialogBase::onClickClose}, L["OK"],
                                                     {.jiggly = true}));
}
