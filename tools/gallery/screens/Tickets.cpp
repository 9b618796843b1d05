// The dialogs that give and sell tournament tickets.
#include "gallery/Screen.h"
#include "pelmo/model/player/Wallet.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"
#include "pelmo/screens/tournament/NewTournamentTicketsGrant.h"

namespace {

// Shows the grant of ten tickets, and the refill dialog with one ticket and with as many as the
// limit allows. The count is set before the dialog opens, and the limit is asked for when the
// screen runs.
void openRefillWith(int tickets) {
    PlayerItems::setTickets(tickets);
    NewTournamentGetMoreTickets::createAndShowUnique();
}

const Screen grant("tickets-grant", [] { make<NewTournamentTicketsGrant>(10)->show(); });
const Screen refill("tickets-refill", [] { openRefillWith(1); });
const Screen full("tickets-refill-full", [] { openRefillWith(TournamentEvent::getTicketLimit()); });

} // namespace
