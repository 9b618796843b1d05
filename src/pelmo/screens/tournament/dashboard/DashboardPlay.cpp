// From the dashboard's Play button into the ladder's current hole.
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/net/ServerGate.h"
#include "pelmo/screens/tournament/NewTournamentDashboard.h"
#include "pelmo/screens/tournament/NewTournamentErrorPopup.h"
#include "pelmo/screens/tournament/TournamentEntry.h"
#include "pelmo/ui/TitleScreen.h"
#include "zeph/TimeMan.h"

namespace {

// Takes the player from a click on Play to the start of the hole, through a chain of callbacks:
// the network check, the ticket cost, a refill if needed, the flying ticket and the closing of the
// map. `_startingHole` and the dialog's lock are set at the click and hold through the whole
// chain. giveUpStarting releases both if the player stays. After a wait in the chain the state is
// checked again, because the dialog may be closing or the event over.
constexpr double TICKET_SCALE = 0.7;

} // namespace

void NewTournamentDashboard::onClickPlay() {
    // A second click while the first is still on its way would otherwise start the chain twice.
    if (isClosing() || _startingHole) return;
    if (!_tournamentEvent->isActive() || !tournamentValid()) {
        return NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_CANNOT_PLAY);
    }
    _startingHole = true;
    lockDialog();
    // Makes the course anew, so `_course` has to be fetched again right after it.
    _tournamentEvent->initializeEvent();
    _course = _tournamentEvent->course();
    SoundEffects::play(SoundEffects::PlayNowGrumbald);
    ServerGate::ensureNetAvailable({this, &NewTournamentDashboard::onNetChecked}, false, true);
}

// The title screen is disabled only once the network is there, so the offline way out has just the
// lock and the flag to undo.
void NewTournamentDashboard::onNetChecked(bool online) {
    if (!online) {
        NewTournamentErrorPopup::open(NewTournamentErrorPopup::TOURNAMENT_ERROR_NOT_CONNECTED);
        return giveUpStarting();
    }
    TitleScreen::disable();
    play();
}

void NewTournamentDashboard::giveUpStarting() {
    _startingHole = false;
    unlockDialog();
}

// Also runs again after a refill, and so works out everything afresh. A free hole starts at once.
// With a cost of 3, a player with 2 tickets is offered more, and one with 3 sees them spent.
void NewTournamentDashboard::play() {
    TournamentEntry::requestContent(_progressiveHoleCursor);
    const int cost = TournamentEvent::getTicketCost(_course->getHoleByIndex(_progressiveHoleCursor));
    if (cost <= 0) return startGameAndCleanup();
    if (PlayerItems::getTickets() < cost) {
        return TournamentEntry::offerRefill({this, [this, cost] { onRefillComplete(cost); }});
    }
    TournamentEntry::spendTickets(*this, _playButton, cost, TICKET_SCALE,
                                  {this, &NewTournamentDashboard::startGameAndCleanup});
}

// The refill may have taken long enough for the event to end, in which case the dashboard closes
// and the title screen comes up. A player who is still short goes back to the dashboard and is not
// asked a second time.
void NewTournamentDashboard::onRefillComplete(int cost) {
    if (isClosing()) return;
    if (!TournamentEvent::getCurrentEvent()) {
        onClickClose();
        return TitleScreen::showTitleScreen();
    }
    PlayerItems::getTickets() >= cost ? play() : giveUpStarting();
}

void NewTournamentDashboard::startGameAndCleanup() {
    // Fetched before close(), and the callbacks below capture the hole alone, so that they do not
    // depend on a dashboard that is closed by then.
    const auto hole = _course->getHoleByIndex(_progressiveHoleCursor);
    close();
    TitleScreen::disable();
    TitleScreen::uninitializeTitleScreen();
    TournamentEntry::leaveMapFor(hole, [hole] {
        TimeMan::callAfter([hole] { HoleScreens::port().startGame(hole); }, TournamentEntry::START_DELAY);
    });
}
