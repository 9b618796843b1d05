// A hole's objective: the base of all kinds, which the board tells about every move.
#pragma once

#include "base/EventDispatcher.h"

#include <string>
#include <vector>

class ChallengeUI;
class GameBoard;
class GameCard;

class ChallengeEvent : public Event {
public:
    static constexpr const char* CHALLENGE_COMPLETE = "CHALLENGE_COMPLETE";

    ChallengeEvent(std::string eventType, bool success)
        : Event(std::move(eventType))
        , Success(success) {}

    bool Success;
};

// One serves one hole, on the board in play. ChallengeTypes has the catalogue of types and their descriptions.
class HoleChallenge : public EventDispatcher {
public:
    // With its meter, which joins the board's HUD. Empty for an unknown type.
    static Ref<HoleChallenge> buildChallenge(std::string type, const std::vector<int>& parameters);

    HoleChallenge();
    ~HoleChallenge() override;

    // Play begins on the first tableau, with the opening card on the discard pile.
    virtual void start() {}
    virtual void stop() {}
    // A tap on a card that does not fit.
    virtual void mistake() {}
    // The card has left the table, and a plain one is the newest of the played pile.
    virtual void cardPlayed(const Ref<GameCard>& /*card*/) {}
    // A rough card was tapped, and stays.
    virtual void hazardPlayed(const Ref<GameCard>& /*card*/) {}
    // The card's points have been added.
    virtual void cardHit(const Ref<GameCard>& /*card*/) {}
    // `error`: a playable card was left. There is no card when the pile was empty.
    virtual void cardDrawn(bool /*error*/, const Ref<GameCard>& /*card*/) {}
    // A move has been undone. The draw button stands for a draw.
    virtual void cardRudoroda(const Ref<GameCard>& /*card*/) {}
    virtual void streakStarted() {}
    // With the number of tableaux cleared so far.
    virtual void roundComplete(int /*roundNum*/) {}

    // Asking may be what completes a score objective, since the end bonus counts.
    virtual bool isMet() { return false; }
    // The best that the player came to, such as "3/5"; for analytics.
    virtual std::string getMaxProgress() const { return {}; }
    virtual bool challengeCriteriaCanBeMet() const { return true; }
    // For developers: counts as met from now on.
    virtual void onDebugComplete() {}

    // Empty for the sweeper.
    const Ref<ChallengeUI>& ui() const { return _display; }

    std::string type;

protected:
    virtual void buildUI(const std::string& description);
    // After a setback: has the board offer a way out when the objective is out of reach.
    void checkChallengeFailed() const;
    void onChallengeObjectiveComplete(bool challengeComplete = true);
    // Whether the cards of this and the later tableaux are enough to bring a run to the target.
    static bool enoughCardsLeft(int run, int target);
    static GameBoard& board();

    // "3/5", 0.6, and both on the meter.
    static std::string progressText(int count, int target);
    static double fraction(int count, int target);
    void showCount(int count, int target) const;

    Ref<ChallengeUI> _display;
};
