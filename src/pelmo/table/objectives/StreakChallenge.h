// The objectives that count plays in a row: a streak without a draw, or a run of cards of some sort.
#pragma once

#include "pelmo/rules/Runs.h"
#include "pelmo/table/objectives/HoleChallenge.h"

class StreakChallenge : public HoleChallenge {
public:
    using Qualifier = Runs::Qualifier;

    // Without a qualifier every card counts.
    explicit StreakChallenge(int target, Qualifier qualifier = nullptr);

    void start() override { showCardToFollow(); }
    void cardPlayed(const Ref<GameCard>& card) override;
    void hazardPlayed(const Ref<GameCard>& card) override;
    void cardDrawn(bool error, const Ref<GameCard>& card) override;
    void cardRudoroda(const Ref<GameCard>& card) override;

    bool isMet() override { return _streakCount >= _target; }
    std::string getMaxProgress() const override;
    bool challengeCriteriaCanBeMet() const override { return enoughCardsLeft(_streakCount, _target); }
    void onDebugComplete() override;

protected:
    void saveUndoStep() { _previousStreakCount = _streakCount; }
    // Without a card, the next play follows the discard.
    void showProgress(const Ref<GameCard>& cardToFollow = {});

private:
    void buildUI(const std::string& description) override;
    bool qualifies(const GameCard& card) const;
    void resetRun();
    void showCardToFollow(const Ref<GameCard>& card = {}) const;

    int _target;
    Qualifier _qualifier;
    int _streakCount = 0;
    int _previousStreakCount = 0;
    int _maxStreakCount = 0;
};

// A draw does not break it.
class RunChallenge : public StreakChallenge {
public:
    using StreakChallenge::StreakChallenge;

    void cardDrawn(bool error, const Ref<GameCard>& card) override;
};
