// Tells the floors below about the board in play.
#pragma once

#include "pelmo/core/ports/HoleInPlay.h"

// Lets code that knows only the HoleInPlay interface ask about the table without including the
// board's headers. It has no fields, so every instance gives the same answers.
class HoleInPlayPort : public HoleInPlay {
public:
    bool inProgress() override;
    bool isFinishing() override;
    bool leaving() override;
    // Borrowed from the board, and null once the hole is over; ask again instead of keeping it.
    GlimElement* runningHUD() override;
    void exitGame() override;
    void onPause(bool stopMusic) override;
    void onResume() override;
    bool inLeeway() override;
    void loadCustomStars(const msg::GetCustomStarsReply& reply) override;
    bool uses52CardRules() override;
    bool hazardsCleared() override;
    bool challengeCleared() override;
    int perkBuffBonusDrawCards() override;
    // Empty without a board, and also while the board has no hole.
    std::optional<int> holeID() override;
    std::optional<CardCounts> cardCounts() override;
    bool isPowerupBuffActive(const std::string& name) override;
    bool hasMegaPurchase() override;
    std::optional<int> drawPileSize() override;
    bool superStreakUnlocked() override;
    int getGreatshotRequirement(int tier) override;
    bool isStreakAFill(int streak) override;
    int streakFills(int streak) override;
    void prepGlimMovies() override;
};
