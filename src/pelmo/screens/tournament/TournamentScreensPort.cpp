// Answers the TournamentScreens port with the dialogs of tournaments and seasons.
#include "pelmo/screens/tournament/TournamentScreensPort.h"

#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/model/tournaments/TournamentMonitor.h"
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"
#include "pelmo/screens/tournament/NewTournamentTicketsGrant.h"

bool TournamentScreensPort::shouldShowTournamentCountdownTimer() {
    return TournamentMonitor::shouldShowTournamentCountdownTimer();
}

int TournamentScreensPort::getSecondsRemaining() {
    return std::max(TournamentEvent::getTournamentSecondsRemaining(), 0);
}

bool TournamentScreensPort::anyDialogOpen() {
    return DialogBase::isActive();
}

void TournamentScreensPort::showCurrentEventSplash() {
    TournamentEvent::showCurrentEventSplash();
}

void TournamentScreensPort::showEventSummary(const Callback<>& onShown) {
    if (const auto event = TournamentEvent::getCurrentEvent()) event->showSummary(false, false, onShown);
}

void TournamentScreensPort::queueTicketsGrant(int tickets) {
    make<NewTournamentTicketsGrant>(tickets)->queue();
}

void TournamentScreensPort::showGetMoreTickets(const Callback<>& onComplete) {
    const auto dialog = NewTournamentGetMoreTickets::createAndShowUnique();
    dialog ? dialog->callOnComplete(onComplete) : onComplete();
}
