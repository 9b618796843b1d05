// The objectives of entering a mode: flawless, vave, or both at once.
#pragma once

#include "pelmo/table/objectives/HoleLongChallenges.h"

class FlawlessChallenge : public FlagChallenge {
public:
    void cardPlayed(const Ref<GameCard>& card) override;
    void mistake() override;
    void cardDrawn(bool error, const Ref<GameCard>& card) override;
    void cardRudoroda(const Ref<GameCard>&) override { showRun(); }
    std::string getMaxProgress() const override;
    bool challengeCriteriaCanBeMet() const override;

private:
    void buildUI(const std::string& description) override;
    void showRun() const;

    int _maxFlawlessRun = 0;
};

// The vave meter sinks by itself, so these objectives look at it several times a second as well as after each move.
class VaveWatchingChallenge : public FlagChallenge {
public:
    void start() override;
    void stop() override;
    void cardPlayed(const Ref<GameCard>&) override { poll(); }
    void cardDrawn(bool, const Ref<GameCard>&) override { poll(); }
    void cardRudoroda(const Ref<GameCard>&) override { poll(); }

protected:
    void poll();

private:
    // Brings the meter up to date, and tells whether the mode is on.
    virtual bool update() = 0;
};

class VaveModeChallenge : public VaveWatchingChallenge {
public:
    std::string getMaxProgress() const override;

private:
    void buildUI(const std::string& description) override;
    bool update() override;

    // Percent.
    int _maxProgress = 0;
};

class PelmoModeChallenge : public VaveWatchingChallenge {
public:
    void mistake() override;
    void cardDrawn(bool error, const Ref<GameCard>& card) override;
    bool challengeCriteriaCanBeMet() const override;

private:
    void buildUI(const std::string& description) override;
    bool update() override;
    void showBars(double flawless, double vave) const;
};
