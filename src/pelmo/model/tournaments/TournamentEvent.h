// A run of tournaments on one course, and the ticket rules that hold while it is on.
#pragma once

#include "base/Ref.h"

class Tournament;

class TournamentEvent : public RefCounted {
public:
    // Empty when none is on.
    static Ref<TournamentEvent> getCurrentEvent();
    // The past event that ended last, or empty.
    static Ref<TournamentEvent> getLastEvent();

    // These four give 0 without a current event.
    static int getCurrentTournamentID();
    static int getTicketLimit();
    // In milliseconds.
    static int getTicketRegenTime();
    // In tokens.
    static int getTicketRefillCost();

    int id() const { return _id; }
    int courseID() const { return _courseID; }
    // The frame of link_ticketIcon.
    int ticketArtIndex() const { return _ticketArtIndex; }
    // It is on, and the player qualifies.
    bool canPlay() const;
    // Empty for none.
    Ref<Tournament> getCurrentTournament() const;
    Ref<Tournament> getLastTournament() const;

    // Builds the event's course, and applies its changes to holes and settings.
    void initializeEvent();

private:
    int _id = 0;
    int _courseID = 0;
    int _ticketArtIndex = 1;
};
