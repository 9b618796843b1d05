// The submission pop-up's texts, and the way from its button to the server and on into the dashboard.
#include "pelmo/screens/tournament/NewTournamentSubmitPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/tournaments/Tournament.h"
#include "pelmo/net/LoginHelper.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "zeph/Util.h"

namespace {

// Shows the medals or points to be submitted, then runs a chain of callbacks from the button: log
// in if needed, send the score, reload the leaderboard, fly the medals and close. A failed login
// or submission leads to an error pop-up that is handed the closing of this dialog. The submitting
// flag is never cleared, so one dialog makes one attempt. The refresh notice goes up in send() and
// must come down on each way out.
constexpr char LAYOUT[] = "link_eventSubmitScore";

} // namespace

NewTournamentSubmitPopup::NewTournamentSubmitPopup(int newMedals, int newScore, bool timeWarning)
    : NewDialogBase(LAYOUT)
    , _newMedals(newMedals)
    , _newScore(newScore)
    , _timeWarning(timeWarning) {
    setName("tournamentSubmit");
    setDialogTitle(NewTournamentMedalsPopup::randomTitle());
}

void NewTournamentSubmitPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);

    const auto event = TournamentEvent::getCurrentEvent();
    // Without a current event the medal wording is used.
    const bool points = event && event->getPrizeMode() == TournamentPrizeMode::Points;
    NewDialogModList mods;
    if (points) {
        mods.setText("inst_moreText", L("TOURNAMENT_SUBMIT_MORE_2", {{"score", Util::numberFormat(_newScore)}}));
        // Points have no medal count to show, so the number and the icon go, and the cheer moves
        // to x 0 at its recorded height.
        mods.hideElement("inst_numberText")
            .hideElement("inst_medals_total")
            .setPosition("inst_cheer", 0, getElementPosition("inst_cheer").y);
    } else {
        // One medal takes the singular text and "+1" below; three take the other text and "+3".
        mods.setText("inst_moreText", L(_newMedals == 1 ? "TOURNAMENT_SUBMIT_MORE_SINGULAR" : "TOURNAMENT_SUBMIT_MORE",
                                        {{"number", std::to_string(_newMedals)}}));
        mods.setText("inst_numberText", "+" + std::to_string(_newMedals));
    }
    for (const char* part : {"inst_mega_points", "inst_mega_icon", "inst_submitButton", "inst_rainedOff"})
        mods.hideElement(part);
    const std::string warning = _timeWarning ? L["TOURNAMENT_SUBMIT_TEXT_1"] + "\n" : "";
    mods.setText("inst_text", warning + L[points ? "TOURNAMENT_SUBMIT_TEXT_3" : "TOURNAMENT_SUBMIT_TEXT_2"],
                 "inst_textBounds");
    prepareAndInstallComponent(LAYOUT, {}, 1, mods);
    prepareAndInstallStretchableButton("inst_submitButton", {this, &NewTournamentSubmitPopup::onClickSubmit},
                                       L["SUBMIT"], {.jiggly = true});
}

// std::exchange sets the flag and returns its old value: the first tap reads false and goes on,
// the next reads true and stops here.
void NewTournamentSubmitPopup::onClickSubmit() {
    // The server adds up what it is sent, so a second tap must not send again.
    if (isClosing() || std::exchange(_submitting, true)) return;
    if (LoginHelper::isLoggedIn()) return send();
    LoginHelper::startGenericLogin({this, &NewTournamentSubmitPopup::onLoginComplete});
}

// The login may have come to nothing, so its result is asked for again before sending.
void NewTournamentSubmitPopup::onLoginComplete() {
    if (LoginHelper::isLoggedIn()) return send();
    stopRayAnimation();
    NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_NOT_SIGNED_IN,
                                  {this, &NewDialogBase::onClickClose});
}

void NewTournamentSubmitPopup::send() {
    RefreshingData::show(false);
    TournamentEvent::submitCumulativeScore(false, {this, &NewTournamentSubmitPopup::onSubmitted});
    TolvanePelmo::TriggerRatingDialog = true;
}

void NewTournamentSubmitPopup::onSubmitted(bool accepted) {
    if (!accepted) {
        RefreshingData::clear();
        stopRayAnimation();
        return NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_SUBMITTING,
                                             {this, &NewDialogBase::onClickClose});
    }
    const auto event = TournamentEvent::getCurrentEvent();
    // The event may be gone by the time the answer arrives. The leaderboard step is then skipped,
    // but the ending still runs.
    if (!event) return onLeadersLoaded();
    // The tournament can end while the score is on its way, and its leaderboard is then found as
    // the last one.
    const auto tournament = event->getCurrentTournament() ? event->getCurrentTournament() : event->getLastTournament();
    // Leaders cached before the submission lack the new score, so they are dropped before the
    // leaderboard is asked for.
    NewLeaderboardCache::clearCacheForTournament(tournament);
    NewLeaderboardCache::getLeadersForTournament(tournament, {this, &NewTournamentSubmitPopup::onLeadersLoaded});
}

void NewTournamentSubmitPopup::onLeadersLoaded() {
    // The notice is cleared before the check, so that it also goes when the dialog is no longer
    // showing.
    RefreshingData::clear();
    if (!showing()) return;
    surgeRayAnimation();
    // The recorded place serves as the starting point even in points mode, where the icon itself
    // is hidden.
    NewTournamentDashboard::flyMedalsToLeaderboard(localToGlobal(getElementPosition("inst_medals_total")), _newMedals,
                                                   {this, &NewDialogBase::onClickClose});
}

void NewTournamentSubmitPopup::close(const Callback<>& onClose) {
    // Closing while an answer is still awaited would otherwise leave the notice up.
    RefreshingData::clear();
    NewDialogBase::close(onClose);
}
