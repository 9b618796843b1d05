// Announces the free tickets of a new event, sends them to the top bar, and hands over to the live dialog.
#include "pelmo/screens/tournament/NewTournamentTicketsGrant.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTexture.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/ports/Alerts.h"
#include "pelmo/core/ports/TournamentScreens.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/tournament/TicketAnimations.h"
#include "pelmo/topbar/NotificationStrip.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "platform/clips/Library.h"
#include "platform/clips/MovieClip.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Shows a fan of tickets and a button that starts a fixed sequence: set the top bar's counter,
// reveal it, shower the tickets into it while the dialog slides away, then queue the summary
// dialog and close. The event found in show() is kept for the ticket art, so show() must come
// before the elements are created. Closing can cut in between the steps, so the later callbacks
// check for it first.
constexpr char LAYOUT[] = "ticket_reward";
// Frame N of it fans out the tickets "ticket1" to "ticketN".
constexpr char FAN[] = "link_ticketFan";
constexpr double SLIDE_SECONDS = 0.2;
constexpr double SLIDE_MARGIN = 100;

} // namespace

NewTournamentTicketsGrant::NewTournamentTicketsGrant(int tickets)
    : NewDialogBase(LAYOUT)
    , _grantedTickets(tickets) {
    setName("ticketsGrant");
    setDialogTitle(L["TOURNAMENT_GRANT_TICKETS_TITLE"]);
    _hudState = HUDState::createHiddenState(this);
}

NewTournamentTicketsGrant::~NewTournamentTicketsGrant() = default;

void NewTournamentTicketsGrant::show(const Callback<>& onShow) {
    _event = TournamentEvent::getCurrentEvent();
    _event ? NewDialogBase::show(onShow) : closeAsEnded();
}

void NewTournamentTicketsGrant::createDialogElements() {
    NewDialogBase::createDialogElements();
    const int limit = TournamentEvent::getTicketLimit();
    const std::string amount =
        L(limit == 1 ? "TOURNAMENT_GRANT_TICKETS_AMOUNT_SINGULAR" : "TOURNAMENT_GRANT_TICKETS_AMOUNT",
          {{"count", limit}});
    // These places are needed after the picture is installed: for the fan, for the start of the
    // shower and for the button.
    readComponentPositionsFromMovieClip(LAYOUT, {"inst_tickets", "inst_bottomRibbon", "inst_playButton"});
    prepareAndInstallComponent(LAYOUT, {}, 1,
                               NewDialogModList()
                                   .setText("inst_caption_3", amount)
                                   .setText("inst_caption_4", L["TOURNAMENT_GRANT_TICKETS_CAPTION"])
                                   .hideElement("inst_tickets")
                                   .hideElement("inst_playButton"));
    installTickets();
    _nextButton = prepareAndInstallStretchableButton("inst_playButton", {this, &NewTournamentTicketsGrant::onClickNext},
                                                     StretchableButton::getRandomButtonString());
}

void NewTournamentTicketsGrant::installTickets() {
    // The number shown is also the fan's frame, so it must lie between 1 and the last frame. If
    // the clip had 5 frames, a grant of 8 would show 5 tickets and a grant of 0 would show 1.
    const int shown = std::clamp(_grantedTickets, 1, clips::Library::create(FAN)->totalFrames());
    NewDialogModList art;
    for (int ticket = 1; ticket <= shown; ++ticket) {
        art.setFrame("ticket" + std::to_string(ticket), _event->ticketArtIndex());
    }
    prepareAndInstallComponent(FAN, "inst_tickets", shown, art);
}

void NewTournamentTicketsGrant::onClickNext() {
    // A second tap would start another shower, so the flag lets one through.
    if (isClosing() || std::exchange(_pressed, true)) return;
    _nextButton->setInteractive(false);
    // The event may have ended while the dialog stood open, so the current one is looked up again;
    // the kept reference would not tell.
    if (!TournamentEvent::getCurrentEvent()) return closeAsEnded();

    NotificationStrip::instance()->updateTickets();
    // Taking off what the player holds makes room for the landing tickets to be counted in: with 3
    // held, 3 - 3 leaves 0. It is done before the counter is revealed, so that the full number
    // does not show first.
    NotificationStrip::instance()->decrementTickets(PlayerItems::getTickets());
    _hudState->setTickets(true);
    // The shower waits for the top bar's change to finish, since the counter is its target.
    _hudState->updateHUD({this, &NewTournamentTicketsGrant::spawnTickets});
}

// Reached from show() and from the button. The dialog closes through the alert's callback, not at
// once.
void NewTournamentTicketsGrant::closeAsEnded() {
    Alerts::port().showBasic(L["TOURNAMENT_ENDED_TITLE"], L["TOURNAMENT_CANNOT_PLAY_TEXT"],
                             {this, [this] { close(); }});
}

void NewTournamentTicketsGrant::spawnTickets() {
    if (isClosing()) return;
    TicketAnimations::showerTickets(*this, getElementBounds("inst_bottomRibbon"), _grantedTickets,
                                    _event->ticketArtIndex(), {this, &NewTournamentTicketsGrant::onTicketsLanded});
    // It stays open above the screen, so that its counter stays up for the tickets.
    _noClosingAnimation = true;
    // The target is the background's height plus the margin, negated: a height of 900 gives y =
    // -1000, which takes the whole background out of view.
    GenericEaser::ease(this, SLIDE_SECONDS, GenericEaser::ACCEL)
        ->addProp("y", y(), -(_dialogBackground->texture()->height() + SLIDE_MARGIN));
}

void NewTournamentTicketsGrant::onTicketsLanded() {
    if (isClosing()) return;
    _hudState->setAllowUpdates(true);
    // The queue is emptied first; in the other order the summary dialog would be at risk of being
    // cleared with the rest.
    NewDialogQueue::clearAllQueuedDialogs();
    TournamentScreens::port().queueSummaryDialog(false, {});
    // The live dialog displaces this one, but only once it has opened, and never if the event has ended.
    if (!isClosing()) close();
}
