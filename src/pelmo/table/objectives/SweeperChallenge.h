// The developers' objective of several streaks of a fixed size. It has three lines of text in place of a meter.
#pragma once

#include "pelmo/table/objectives/HoleChallenge.h"

class GlimTextRendered;

class SweeperChallenge : public HoleChallenge {
public:
    static constexpr int DEFAULT_NUM_STREAKS = 5;
    static constexpr int DEFAULT_STREAK_SIZE = 10;

    // The number of streaks and their size, as far as given.
    explicit SweeperChallenge(const std::vector<int>& parameters);
    ~SweeperChallenge() override;

    void cardPlayed(const Ref<GameCard>& card) override;
    void cardDrawn(bool error, const Ref<GameCard>& card) override;
    void cardRudoroda(const Ref<GameCard>& card) override;
    bool isMet() override { return _now.totalStreaks >= _targetStreaks; }
    void onDebugComplete() override { _now.totalStreaks = _targetStreaks; }

private:
    struct Tally {
        // Plays since the last draw: a long sequence completes several streaks.
        int sequence = 0;
        int totalStreaks = 0;
    };

    void buildUI(const std::string& description) override;
    void showTally() const;

    int _targetStreaks;
    int _streakSize;
    Tally _now;
    Tally _beforeLastMove;
    Ref<GlimTextRendered> _completedLine;
    Ref<GlimTextRendered> _currentLine;
};
