// A run of tournaments on one course. The static side is the registry of all events, and the rules of the one that is
// on: its tickets, its ladder of holes, its splash and its scores.
#pragma once

#include "base/Callback.h"
#include "base/Value.h"
#include "pelmo/model/tournaments/TournamentPrizeMode.h"
#include "pelmo/model/tournaments/TournamentResult.h"

class CourseDescriptor;
class HoleDescriptor;
class Tournament;

namespace msg {
class GetTournamentScoresReply;
}

// Each reload of the registry makes new events, and no answer is cached: all follow the server's clock.
class TournamentEvent : public RefCounted {
public:
    using Prize = TournamentResult::Prize;
    using Bracket = std::vector<Prize>;

    static constexpr int COURSE_ID = 1000005;
    static constexpr int FIRST_HOLE_ID = 1000011;
    static constexpr int NUM_HOLES = 9;

    // ---- The registry. A lookup that finds nothing gives an empty Ref.

    // From the server's list. Throws at an event that cannot be read, keeping those before it.
    static void init(const Value& events);
    static Ref<TournamentEvent> getCurrentEvent();
    // The past event that ended last, and the future one that starts first.
    static Ref<TournamentEvent> getLastEvent();
    static Ref<TournamentEvent> getNextEvent();
    static Ref<TournamentEvent> getEvent(int eventId);
    // The current event, if that is its course.
    static Ref<TournamentEvent> getEventForCourse(int courseId);
    static Ref<TournamentEvent> getEventForTournament(int tournamentID);
    // Of the current event; the id is 0 without one.
    static Ref<Tournament> currentTournament();
    static int getCurrentTournamentID();
    // In any event.
    static Ref<Tournament> findTournament(int tournamentID);
    // Of the current event and the current tournament; -1 without one.
    static int getEventSecondsRemaining();
    static int getTournamentSecondsRemaining();
    // Once true, it stays so for that player.
    static bool hasPlayerQualifiedForEvents();
    static void createNotificationsForCompletedTournaments();

    // ---- Tickets. Without a current event all are 0, and the frame is 1.

    static int getTicketLimit();
    // In milliseconds.
    static int getTicketRegenTime();
    // In tokens.
    static int getTicketRefillCost();
    // Whether the refill of tickets is for sale now: during an event that prices it in tokens, to a player who has
    // come to the tournaments' hole and whose tickets are not full. The refill screen and a link both ask this.
    static bool ticketRefillOffered();
    // The base cost without a hole; 0 for the free hole.
    static int getTicketCost(const Ref<HoleDescriptor>& hole = {});
    static int getTicketRetryCost(const Ref<HoleDescriptor>& hole);
    // Of link_ticketIcon.
    static int getTicketArtFrame();

    // ---- The ladder

    static void makeNextHoleFree(const Ref<HoleDescriptor>& hole);
    // Only if that is the free hole; whichever it is without one.
    static void clearFreeHole(const Ref<HoleDescriptor>& hole = {});
    static int getMedalBonusForHole(const Ref<HoleDescriptor>& hole);
    static std::optional<Prize> getPrizeForHole(const Ref<HoleDescriptor>& hole);
    // Nothing once it has been claimed.
    static std::optional<Prize> getAvailablePrizeForHole(const Ref<HoleDescriptor>& hole);
    static void markPrizeClaimedForHole(const Ref<HoleDescriptor>& hole);

    // ---- The splash and the footer icon

    static bool shouldShowSplash();
    // The live dialog has been shown.
    static void setTriggerSplashScreenFlag();
    static void resetTriggerSplashScreenFlag();
    // The current tournament is not the one last viewed.
    static bool shouldSignalIcon();
    static void markTournamentViewed(int tournamentID);
    // Whether something was queued.
    static bool showCurrentEventSplash();

    // ---- Scores. Each callback runs once, and its owner is kept alive until then.

    // Null on any failure.
    static void getTournamentScores(int tournamentID, const Callback<const msg::GetTournamentScoresReply*>& callback);
    // These two tell whether the server took the score.
    static void sendSubmitScoreMessage(int tournamentID, int score, int medals, bool offline,
                                       const Callback<bool>& onDone = {});
    // The sums over the course, for the current tournament or else the last.
    static void submitCumulativeScore(bool offline, const Callback<bool>& onDone = {});

    // ---- One event

    // Throws for a record without "strings".
    explicit TournamentEvent(const Value& record);

    int id() const { return _id; }
    // In the player's language.
    // One of its texts by its key, in the player's language: the event's own words, else the game's.
    std::string text(const char* key) const;
    std::string name() const;
    std::string tagLine() const;
    std::string description() const;
    int courseID() const { return _courseID; }
    // Empty until the event has been initialised.
    Ref<CourseDescriptor> course() const;
    // Whether the course that the event names is the one that it builds for its holes, the one course of events that
    // the game can have: on any other it cannot be played.
    bool onOwnCourse() const { return _courseID == COURSE_ID; }
    int minHoleID() const { return _minHoleID; }
    Date startTime() const { return _start.value_or(Date{}); }
    Date endTime() const { return _end.value_or(Date{}); }
    // The frame of link_ticketIcon, from 1.
    int ticketArtIndex() const { return _ticketArtIndex; }
    bool sanctioned() const { return _sanctioned; }
    // It has an entry code that the player has not entered.
    bool locked() const;
    bool isProgressive() const;

    std::optional<TournamentPrizeMode> getPrizeMode() const { return _prizeMode; }
    // The best bracket first.
    const std::vector<Bracket>& getPrizes() const { return _prizes; }
    // From 0; empty for a bracket that the event lacks.
    Bracket getPrizesForPlace(int place) const;
    const std::vector<int>& getTournamentThresholds() const { return _thresholds; }

    // An event without a span is none of the three. A locked one is never active.
    bool isActive() const;
    bool isPast() const;
    bool isFuture() const;
    bool canQualify() const;
    // It is on, and the player qualifies.
    bool canPlay() const;
    int getSecondsRemaining() const;
    int getSecondsUntilStart() const;

    // In the order of their starts.
    const std::vector<Ref<Tournament>>& tournamentList() const { return _tournaments; }
    Ref<Tournament> getCurrentTournament() const;
    Ref<Tournament> getFirstTournament() const;
    Ref<Tournament> getLastTournament() const;
    Ref<Tournament> getTournament(int tournamentID) const;
    // From 1; 0 for a stranger.
    int getTournamentOrdinal(int tournamentID) const;
    // The ordinal of the current tournament while the event is on, else of its last.
    int getTournamentNumber() const;
    // False without tournaments.
    bool firstTournamentStarted() const;

    // Builds the event's course, and applies its changes to holes and settings.
    void initializeEvent();
    // Queues the dialog of granted tickets when some are waiting, else the live dialog. Whether something was queued.
    bool showSummary(bool ticketsOnly = false, bool gotoDashboard = false, const Callback<>& onShown = {});
    // Drops the results of earlier tournaments from the holes of its course.
    void clearScores();
    void reportRequirements() const;
    // Hands its facts to LocalNotification::setTournamentEnding.
    void scheduleEndingNotification();
    std::string toString() const;

private:
    void readSchedule(const Value& record);
    void readPrizes(const Value& record);
    void readTexts(const Value& record);
    // From 0; -1 for a hole that is not on its course.
    int holeIndex(const Ref<HoleDescriptor>& hole) const;

    int _id = 0;
    std::string _nameKey;
    int _courseID = 0;
    int _minHoleID = 0;
    std::string _entryCode;
    bool _sanctioned = false;
    bool _hasSeenSplash = false;

    std::optional<Date> _start;
    std::optional<Date> _end;
    std::vector<Ref<Tournament>> _tournaments;

    std::optional<TournamentPrizeMode> _prizeMode;
    std::vector<Bracket> _prizes;
    std::vector<int> _thresholds;
    // By hole index.
    std::array<int, NUM_HOLES> _medalBonus{};

    int _ticketCap = 0;
    int _ticketRegenTime = 0;
    int _ticketCost = 0;
    int _ticketRetryCost = 0;
    int _ticketRefillCost = 0;
    int _ticketArtIndex = 1;

    std::string _backgroundFile;
    std::string _soundFile;
    Value _medalIcon;
    Value _holeChanges;
    Value _strings;
    Value _gameSettings;
};
