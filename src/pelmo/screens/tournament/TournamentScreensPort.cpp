// Answers the TournamentScreens port with the dialogs of tournaments and seasons.
#include "pelmo/screens/tournament/TournamentScreensPort.h"

#include "pelmo/core/ports/MapView.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/model/tournaments/TournamentMonitor.h"
#include "pelmo/screens/tournament/NewTournamentChallengeInfoPopUp.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"
#include "pelmo/screens/tournament/NewTournamentLiveDialog.h"
#include "pelmo/screens/tournament/NewTournamentTicketsGrant.h"
#include "pelmo/topbar/NotificationStrip.h"

namespace {

// Opens, queues and closes the tournament dialogs on behalf of code that knows nothing but the
// port. The ways into the dashboard all come through this helper, which sets the close callback
// before showing, and they differ in course, result, callback and rules. Other calls build a
// dialog and show it at once or put it in the queue. The port keeps no state: whether a dashboard
// is open is asked of the dashboard class, and the event is asked of the model.
void openDashboard(int courseID, const std::optional<TournamentResult>& result, const Callback<>& onClose,
                   bool withRules = false) {
    const auto dashboard = make<NewTournamentDashboard>(MapCourses::getCourseByID(courseID), result, withRules);
    dashboard->setOnCloseFunction(onClose);
    dashboard->show();
}

void returnToMap() {
    MapView::port().onCloseTournamentDashboard();
}

} // namespace

bool TournamentScreensPort::shouldShowTournamentCountdownTimer() {
    return TournamentMonitor::shouldShowTournamentCountdownTimer();
}

int TournamentScreensPort::getSecondsRemaining() {
    // A tournament that is past its end gives 0, not a negative number: -5 becomes 0.
    return std::max(TournamentEvent::getTournamentSecondsRemaining(), 0);
}

// Asks the base class of dialogs, so the answer is not limited to those of tournaments.
bool TournamentScreensPort::anyDialogOpen() {
    return DialogBase::isActive();
}

bool TournamentScreensPort::dashboardOpen() {
    return static_cast<bool>(NewTournamentDashboard::instance());
}

// Without a result the dashboard has no medals and no loss to present.
void TournamentScreensPort::showDashboard(int courseID, const Callback<>& onClose) {
    openDashboard(courseID, {}, onClose);
}

void TournamentScreensPort::showDashboardWithRules(int courseID, const Callback<>& onClose) {
    openDashboard(courseID, {}, onClose, true);
}

// The result makes the dashboard present medals or a loss before it offers the next hole. Closing
// it tells the map view, which the other ways in leave to their callers.
void TournamentScreensPort::showDashboardAfterHole(const Ref<HoleDescriptor>& hole, const TournamentResult& result) {
    openDashboard(hole->courseID(), result, &returnToMap);
}

// Uses the event's fixed course ID, and nobody is told of the closing.
void TournamentScreensPort::showCurrentDashboard() {
    openDashboard(TournamentEvent::COURSE_ID, {}, {});
}

// Does nothing if no dashboard is open, so callers need not ask first.
void TournamentScreensPort::closeDashboard() {
    if (const auto dashboard = NewTournamentDashboard::instance()) dashboard->close();
}

void TournamentScreensPort::showNotConnected() {
    NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_NOT_CONNECTED);
}

void TournamentScreensPort::showSubmitError(const Callback<>& onClose) {
    NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_SUBMITTING, onClose);
}

void TournamentScreensPort::showChallengeInfo(const Ref<HoleDescriptor>& hole, const Callback<>& onClose) {
    make<NewTournamentChallengeInfoPopUp>(hole, onClose)->show();
}

// The strip's tickets are brought up to date before the dialog is built and queued. The strip may
// not exist, and the dialog is queued all the same.
void TournamentScreensPort::queueSummaryDialog(bool gotoDashboard, const Callback<>& onShown) {
    if (const auto& strip = NotificationStrip::instance()) strip->updateTickets();
    make<NewTournamentLiveDialog>(gotoDashboard)->queue(onShown);
}

// The same dialog as the summary with `gotoDashboard` set, but without the update of the strip's
// tickets.
void TournamentScreensPort::queueLiveDialog(const Callback<>& onShown) {
    make<NewTournamentLiveDialog>(true)->queue(onShown);
}

void TournamentScreensPort::queueLiveDialogOnEntry() {
    queueLiveDialog({});
}

void TournamentScreensPort::showCurrentEventSplash() {
    TournamentEvent::showCurrentEventSplash();
}

// Without a current event nothing is shown, and `onShown` does not run.
void TournamentScreensPort::showEventSummary(const Callback<>& onShown) {
    if (const auto event = TournamentEvent::getCurrentEvent()) event->showSummary(false, true, onShown);
}

void TournamentScreensPort::queueTicketsGrant(int tickets) {
    make<NewTournamentTicketsGrant>(tickets)->queue();
}

// If no dialog comes back, the callback runs at once, so the caller can go on in either case.
// Unlike TournamentEntry::offerRefill, this leaves the title screen and the strip as they are.
void TournamentScreensPort::showGetMoreTickets(const Callback<>& onComplete) {
    const auto dialog = NewTournamentGetMoreTickets::createAndShowUnique();
    dialog ? dialog->callOnComplete(onComplete) : onComplete();
}
