// The objectives that are judged over the whole hole: all cards, few draws in a row, a score, no mistake.
#pragma once

#include "pelmo/table/objectives/HoleChallenge.h"

// An objective that keeps a flag for being met.
class FlagChallenge : public HoleChallenge {
public:
    bool isMet() override { return _isMet; }
    void onDebugComplete() override { succeed(); }

protected:
    // The meter celebrates.
    void succeed();

    bool _isMet = false;
};

class ClearTableauChallenge : public FlagChallenge {
public:
    ClearTableauChallenge();

    void roundComplete(int roundNum) override;
    std::string getMaxProgress() const override { return progressText(_currTableauProgress, _numTableaus); }

private:
    void buildUI(const std::string& description) override;

    int _numTableaus;
    int _currTableauProgress = 0;
};

// Starts out met, and fails for good, without a word.
class DrawLimitChallenge : public FlagChallenge {
public:
    explicit DrawLimitChallenge(int target);

    void cardPlayed(const Ref<GameCard>& card) override;
    void cardDrawn(bool error, const Ref<GameCard>& card) override;
    void cardRudoroda(const Ref<GameCard>& card) override;

private:
    void buildUI(const std::string& description) override;
    void setDrawCount(int count);

    int _target;
    // Until the first play, one more draw is allowed.
    int _drawCount = -1;
};

class ScoreChallenge : public FlagChallenge {
public:
    explicit ScoreChallenge(int target)
        : _target(target) {}

    void cardHit(const Ref<GameCard>&) override { update(); }
    void streakStarted() override { update(); }
    void cardRudoroda(const Ref<GameCard>&) override { update(); }
    bool isMet() override;
    std::string getMaxProgress() const override { return scoreText(_maxScore); }

private:
    void buildUI(const std::string& description) override;
    void update();
    void showScore(int score) const;
    std::string scoreText(int score) const;

    int _target;
    int _maxScore = 0;
};

class NoMistakeChallenge : public FlagChallenge {
public:
    void cardPlayed(const Ref<GameCard>& card) override { rememberMove(card); }
    void hazardPlayed(const Ref<GameCard>& card) override { rememberMove(card); }
    void cardDrawn(bool error, const Ref<GameCard>& card) override;
    void mistake() override;
    void cardRudoroda(const Ref<GameCard>& card) override;
    void roundComplete(int roundNum) override;
    bool challengeCriteriaCanBeMet() const override { return !_mistakeMade; }

private:
    void buildUI(const std::string& description) override;
    void rememberMove(const Ref<GameCard>& card);
    void recordFault();

    bool _mistakeMade = false;
    // The faulty draw, or the move before the wrong tap: undoing it takes the fault back.
    WeakRef<GameCard> _lastCard;
};
