// When the current event announces itself: its splash, its summary and the footer's icon.
#include "pelmo/model/tournaments/TournamentEvent.h"

#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/Tournament.h"

namespace {

// Both hold the id of a tournament.
constexpr char LAST_SPLASH[] = "LastSeenTournamentSplash";
// Kept apart from LAST_SPLASH, so that having seen the splash does not also stop the icon's
// signal.
constexpr char LAST_VIEWED[] = "LastViewedTournament";

void remember(const char* key, int tournamentID) {
    LocalStorage::Data().set(key, tournamentID);
    LocalStorage::update();
}

} // namespace

bool TournamentEvent::shouldShowSplash() {
    const auto event = getCurrentEvent();
    const auto tournament = event ? event->getCurrentTournament() : nullptr;
    if (!tournament) return false;
    // Either the event's flag or the stored id is enough to count as seen. While the flag is set,
    // a later tournament of the same event is not new either.
    const bool unseen = !event->_hasSeenSplash && tournament->id() != LocalStorage::Data()[LAST_SPLASH].asInt();
    // Granted tickets bring the splash back even for a tournament already seen.
    return unseen || PlayerItems::getGrantedTickets() > 0;
}

void TournamentEvent::setTriggerSplashScreenFlag() {
    if (const auto event = getCurrentEvent()) event->_hasSeenSplash = true;
    if (const auto tournament = currentTournament()) remember(LAST_SPLASH, tournament->id());
}

// Leaves the stored id alone, so the tournament already announced stays seen while the event's
// next one can be announced.
void TournamentEvent::resetTriggerSplashScreenFlag() {
    if (const auto event = getCurrentEvent()) event->_hasSeenSplash = false;
}

bool TournamentEvent::shouldSignalIcon() {
    const auto tournament = currentTournament();
    return tournament && tournament->id() != LocalStorage::Data()[LAST_VIEWED].asInt();
}

void TournamentEvent::markTournamentViewed(int tournamentID) {
    remember(LAST_VIEWED, tournamentID);
}

bool TournamentEvent::showCurrentEventSplash() {
    const auto event = getCurrentEvent();
    // showSummary stands last because it queues a dialog and can use up the granted tickets.
    return event && event->canPlay() && shouldShowSplash() && event->showSummary();
}

// Queues at most one dialog. Waiting tickets go first, and then the summary, gotoDashboard and
// onShown are passed over for this call.
bool TournamentEvent::showSummary(bool ticketsOnly, bool gotoDashboard, const Callback<>& onShown) {
    if (!TolvanePelmo::netAvailable()) return false;
    if (const int granted = PlayerItems::getGrantedTickets(); granted > 0) {
        // Cleared as they are announced, so that the next call does not announce the same tickets
        // again.
        PlayerItems::clearGrantedTickets();
        TournamentScreens::port().queueTicketsGrant(granted);
        return true;
    }
    if (ticketsOnly) return false;
    TournamentScreens::port().queueSummaryDialog(gotoDashboard, onShown);
    return true;
}
