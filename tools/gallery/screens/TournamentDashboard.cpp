// The screens of a running tournament.
#include "gallery/Screen.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentHoleRewardScreen.h"
#include "pelmo/screens/tournament/NewTournamentLeaderboard.h"
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"
#include "pelmo/screens/tournament/NewTournamentMedalsPopup.h"
#include "pelmo/screens/tournament/NewTournamentSubmitPopup.h"
#include "platform/InputEvents.h"

namespace {

using SeasonPoints = NewTournamentMedalsPopup::SeasonPoints;

// Opens the tournament's dashboard and its dialogs with sample results. openDashboard takes an
// optional result: none for the plain dashboard, and one with the last event's id for the ended
// one. answerError then dismisses the error dialog, either within a screen's step or as its
// closing step.
void openDashboard(drive::Session& session, const std::optional<TournamentResult>& result) {
    make<NewTournamentDashboard>(TournamentEvent::getCurrentEvent()->course(), result)->show();
    session.wait(1);
}

const Screen dashboard("tournament-dashboard", [](drive::Session& session) { openDashboard(session, {}); });
// The word that the event has ended, answered as a player answers it: closed otherwise, it would be told again over
// the screens after this one until read.
void answerError(drive::Session& session) {
    const auto top = DialogBase::currentDialog();
    // The key goes to the session and not to a given dialog, so it is pressed only when the error
    // is on top; with no dialog or another one there, nothing is done.
    if (!top || top->name() != "tournamentError") return;
    session.pressKey(platform::Key::BACK);
    session.wait(1);
}

const Screen ended("tournament-dashboard-ended", [](drive::Session& session) {
    openDashboard(session, TournamentResult{.event = TournamentEvent::getLastEvent()->id()});
    // Answered within the step, so that the key is pressed before the picture is taken. In the
    // next screen the error is itself the picture, and is answered only afterwards.
    answerError(session);
});
const Screen error(
    "tournament-error", [] { NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_CANNOT_SUBMIT); },
    &answerError);
const Screen holePrize("tournament-hole-prize", [] { make<NewTournamentHoleRewardScreen>(Reward{1, 25})->show(); });
const Screen leaders("tournament-leaders", [] { make<NewTournamentLeaderboard>()->show(); });
const Screen live("tournament-live", [] { make<NewTournamentLiveDialog>()->show(); });
const Screen medal("tournament-medal", [] { make<NewTournamentMedalsPopup>(1, 0, 1)->show(); });
// Adds season points to the three medal counts; the screen before it leaves them out.
const Screen medals("tournament-medals", [] {
    make<NewTournamentMedalsPopup>(3, 1, 2, SeasonPoints{10, 1, 0, true})->show();
});
const Screen submit("tournament-submit", [] { make<NewTournamentSubmitPopup>(7, 84'200, true)->show(); });

} // namespace
