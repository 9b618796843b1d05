// Tournament tickets, and what else the player's record holds about the event that is on.
#include "pelmo/model/player/State.h"

#include "pelmo/core/GameEvents.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/native/EventUtils.h"

#include <algorithm>

namespace PlayerItems {

// Keeps the player's ticket count and the time of the next ticket in the shared state, and catches
// both up with the clock on request. Changes to the count go through setTickets, which stops it at
// 0, lets regenerateTickets cap it and set the timer, then announces and saves. getTickets only
// reads, so tickets that have come due show once updateTicketsTimer has run.
int getTickets() {
    return state().Tickets;
}

std::optional<Date> getNextTicketTime() {
    return state().TicketNextTime;
}

void setTickets(int count) {
    state().Tickets = std::max(count, 0);
    // Comes before the event, so that listeners find the capped count, and passes false because
    // the save below writes count and timer together.
    updateTicketsTimer(false);
    announce(GameEvents::TICKETS_UPDATED);
    save();
}

void addTickets(int count) {
    if (count >= 0) setTickets(sum(state().Tickets, count));
}

void removeTickets(int count) {
    // As count is not negative here, its negation cannot overflow.
    if (count >= 0) setTickets(sum(state().Tickets, -count));
}

void updateTicketsTimer(bool saveChanges) {
    const bool changed = regenerateTickets({TournamentEvent::getTicketLimit(), TournamentEvent::getTicketRegenTime()});
    if (changed && saveChanges) save();
}

bool regenerateTickets(TicketRules rules) {
    int& tickets = state().Tickets;
    std::optional<Date>& next = state().TicketNextTime;
    if (tickets >= rules.limit) {
        tickets = rules.limit;
        next.reset();
        return true;
    }
    // With a period of 0, next would stand still in the loop below, and an overdue one would fill
    // the tickets at once.
    if (rules.period <= 0) {
        next.reset();
        return false;
    }
    if (!next) {
        next = fromNow(rules.period);
        return true;
    }

    // A ticket comes within one period from now, however far ahead a clock that has since moved back left it.
    const Date present = now();
    next->milliseconds = std::min(next->milliseconds, present.milliseconds + rules.period);
    const int before = tickets;
    // Grants one ticket for each period gone by. With a limit of 10, 2 tickets, a period of 100,
    // next at 1000 and the present at 1250, the times 1000, 1100 and 1200 have passed: 5 tickets,
    // and next is 1300.
    for (; tickets < rules.limit && *next < present; next->milliseconds += rules.period) {
        ++tickets;
    }
    // Full tickets have no timer; the next regeneration after a spend starts a whole new period.
    if (tickets == rules.limit) next.reset();
    if (tickets > before) reportTicketGrant("generated", tickets - before);
    return tickets > before;
}

void reportTicketGrant(const char* eventName, int count) {
    const Ref<TournamentEvent> event = TournamentEvent::getCurrentEvent();
    if (!event) return;
    const Value::Object ids = {{"event_id", event->id()}, {"tournament_id", TournamentEvent::getCurrentTournamentID()}};
    EventUtils::customEvent(eventName, count, "1", "tournaments", "tickets", "grant", ids);
}

int getGrantedTickets() {
    return state().TicketsGranted;
}

void clearGrantedTickets() {
    state().TicketsGranted = 0;
}

int getFreeHoleID() {
    return state().FreeHoleID;
}

void setFreeHoleID(int holeid) {
    state().FreeHoleID = holeid;
    save();
}

int getTournamentPrizeProgress() {
    return state().TournamentPrizeProgress;
}

void updateTournamentPrizeProgress(int index) {
    // From -1, no prize claimed, the default argument leads to index 0.
    state().TournamentPrizeProgress = index == -1 ? sum(state().TournamentPrizeProgress, 1) : index;
    save();
}

int getTournamentSegment() {
    return state().TournamentSegment;
}

} // namespace PlayerItems
