// Asks whether to play a tournament hole again, or says that it has nothing more to give.
#include "pelmo/screens/tournament/NewTournamentReplayPopup.h"

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/tournament/TicketAnimations.h"
#include "pelmo/topbar/ConsumeHeartAnimation.h"

namespace {

// Shows one of two sets of texts, depending on whether a replay callback was given. With one, a
// press of the button either replays at once or first sends a ticket flying and replays when it
// lands. Both ways end in the same step, which uses the callback up and closes the dialog.
constexpr char LAYOUT[] = "link_eventReplay";
constexpr double TICKET_SCALE = 0.8;

} // namespace

NewTournamentReplayPopup::NewTournamentReplayPopup(const Callback<bool>& onReplay, int ticketCost)
    : NewDialogBase(LAYOUT)
    , _onReplayFunction(onReplay.retained())
    , _ticketCost(ticketCost) {
    setName("eventReplay");
    setDialogTitle(L[onReplay ? "TOURNAMENT_REPLAY_TITLE_1" : "TOURNAMENT_REPLAY_TITLE_2"]);
}

void NewTournamentReplayPopup::createDialogElements() {
    NewDialogBase::createDialogElements();
    readComponentPositionsFromMovieClip(LAYOUT);
    const std::string text = L[_onReplayFunction ? "TOURNAMENT_REPLAY_TEXT_1" : "TOURNAMENT_REPLAY_TEXT_2"];
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList().setText("inst_text", text).hideElement("inst_replayButton"));
    if (!_onReplayFunction) return;
    _replayButton =
        prepareAndInstallStretchableButton("inst_replayButton", {this, &NewTournamentReplayPopup::onClickReplay},
                                           L["REPLAY"], {.jiggly = true, .tickets = _ticketCost});
}

void NewTournamentReplayPopup::onClickReplay() {
    if (isClosing() || !interactive()) return;
    // The ticket's flight takes time, and a second press during it would start another.
    setInteractive(false);
    const auto event = TournamentEvent::getCurrentEvent();
    // The ticket's picture comes from the current event, so without an event the replay goes ahead
    // with no flight.
    if (_ticketCost <= 0 || !event) return replay();

    const auto ticket = addChild(make<GlimImage>(TicketAnimations::ticketArt(event->ticketArtIndex())));
    ticket->center();
    // The ticket is a child of the dialog, so the icon's global position is converted to start it
    // right on the button.
    ticket->setPosition(globalToLocal(_replayButton->getIconCenter()));
    ConsumeHeartAnimation::consumeTicket(ticket, {}, TICKET_SCALE, _ticketCost,
                                         {this, &NewTournamentReplayPopup::replay}, true);
}

void NewTournamentReplayPopup::replay() {
    // The dialog may have been closed during the flight; then nothing is replayed.
    if (isClosing()) return;
    // Empties the member before the call, so the callback cannot run twice even if it leads back
    // here.
    std::exchange(_onReplayFunction, {})(false);
    // The callback may have closed the dialog itself.
    if (!isClosing()) close();
}
