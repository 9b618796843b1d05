// The super-streak meter beside the draw pile: it counts the streak, fills with it, and pays out when it breaks.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/rules/SuperStreak.h"

class GameBoard;
class GameCard;
class GenericEaser;
class StreakCardStack;
class StreakCoil;

class GreatShotMeter : public GlimElementContainer {
public:
    // The premium item that stands for the super streak.
    static constexpr int ITEM_ID = 1011;

    // It is not switched off, nor locked for the board's hole.
    static bool isAvailable(const GameBoard& board);
    // With the perks of the board in play.
    static int getGreatshotRequirement(int tier = 0);
    static int streakToPoints(int streak);
    static int streakFills(int streak);
    static bool isStreakAFill(int streak);

    // Joins the card frame of GameBoard::Singleton, hidden.
    GreatShotMeter();
    ~GreatShotMeter() override;

    // Does nothing where the super streak is off or locked. The streak is counted all the same.
    void start();
    void stop(bool shouldCleanup = true);
    void cleanup();
    // Steps aside for the second discard pile, and back.
    void setDoubleDeal(bool doubleDeal);

    void setStreak(int streak);
    void setProgress(int progress);
    void cardPlayed(const Ref<GameCard>& card);
    // Both break the streak, and call back after the payout.
    void cardDrawn(const Callback<>& onDrawComplete = {});
    void onGameOver(const Callback<>& onComplete = {});
    // A draw has waited for the payout, and has not come back yet.
    bool awaitsDraw() const { return _awaitsDraw; }
    // The draw button stands for a draw.
    void cardRudoroda(const Ref<GameCard>& card);

    // A negative tier is the one in force.
    int getStreakRequirement(int tier = -1) const;
    int numBonusCards() const { return _count.NumBonusCardsEarned; }
    int totalStreak() const { return _count.CurrentStreak; }
    const SuperStreak& count() const { return _count; }
    double width() const;
    double height() const;

    bool Running = false;

private:
    void readPerks();
    void slideTo(double y, bool showing, const Callback<>& onDone);
    void updateMeter();
    void onMeterUpdateComplete();
    void resetStreak(const Callback<>& onComplete);
    // The seconds that it takes; nothing when there is no payout.
    std::optional<double> payOut();

    WeakRef<GameBoard> _board;
    SuperStreak _count;
    Ref<StreakCardStack> _bonusCards;
    Ref<StreakCoil> _coil;
    WeakRef<GenericEaser> _fillEaser;
    WeakRef<GenericEaser> _showingAnim;
    bool _gameOver = false;
    bool _awaitsDraw = false;
    // A break waits for the fill to come to rest.
    bool _breakPending = false;
    Callback<> _resetComplete;
};
