// A run of tournaments on one course, and the ticket rules that hold while it is on.
#pragma once

#include "base/Callback.h"
#include "pelmo/model/tournaments/TournamentResult.h"

class HoleDescriptor;
class Tournament;
class Value;

class TournamentEvent : public RefCounted {
public:
    // From the server's list of events.
    static void init(const Value& events);
    static void createNotificationsForCompletedTournaments();
    // The current event's splash is due.
    static bool shouldShowSplash();

    // Empty when none is on.
    static Ref<TournamentEvent> getCurrentEvent();
    // The current event, if that is its course.
    static Ref<TournamentEvent> getEventForCourse(int courseId);
    // The past event that ended last, or empty.
    static Ref<TournamentEvent> getLastEvent();

    // These four give 0 without a current event.
    static int getCurrentTournamentID();
    static int getTicketLimit();
    // In milliseconds.
    static int getTicketRegenTime();
    // In tokens.
    static int getTicketRefillCost();

    // In tickets; 0 for the free hole.
    static int getTicketCost(const Ref<HoleDescriptor>& hole);
    static int getTicketRetryCost(const Ref<HoleDescriptor>& hole);
    static void makeNextHoleFree(const Ref<HoleDescriptor>& hole);
    static void clearFreeHole(const Ref<HoleDescriptor>& hole);
    static int getMedalBonusForHole(const Ref<HoleDescriptor>& hole);
    static std::optional<TournamentResult::Prize> getAvailablePrizeForHole(const Ref<HoleDescriptor>& hole);
    // The callback hears whether the server took the score, and keeps its owner alive until then.
    static void sendSubmitScoreMessage(int tournamentID, int score, int medals, bool offline,
                                       const Callback<bool>& callback);

    bool isProgressive() const;
    int id() const { return _id; }
    int courseID() const { return _courseID; }
    // The frame of link_ticketIcon.
    int ticketArtIndex() const { return _ticketArtIndex; }
    // False without tournaments.
    bool firstTournamentStarted() const;
    // It is on, and the player qualifies.
    bool canPlay() const;
    // Empty for none.
    Ref<Tournament> getCurrentTournament() const;
    Ref<Tournament> getLastTournament() const;

    // Builds the event's course, and applies its changes to holes and settings.
    void initializeEvent();
    // Hands its facts to LocalNotification::setTournamentEnding.
    void scheduleEndingNotification();

private:
    int _id = 0;
    int _courseID = 0;
    int _ticketArtIndex = 1;
};
