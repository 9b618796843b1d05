// The count behind the super-streak meter: the streak, its progress through the tiers and the cards that it has earned.
#pragma once

#include <optional>

class MiniLog;

// A tier is paid in points by the card that completes it, but advances only in `settle`, when the meter shows it.
class SuperStreak {
public:
    // What the hole's perks change.
    struct Perks {
        std::optional<int> tierLength;
        int extraCards = 0;
    };
    enum class Change { None, TierGained, TierLost };

    // Of the tier in force.
    int requirement() const;

    void setStreak(int streak, MiniLog& log);
    // The points, when this completes the tier in force.
    std::optional<int> setProgress(int progress, MiniLog& log);
    // Takes one step towards a progress that lies within the tier in force.
    Change settle(MiniLog& log);

    void saveForUndo();
    void undoStreak(MiniLog& log);
    // Follows undoStreak while the meter runs. Gives the points to take off the score.
    int undoProgress(bool wasDraw, MiniLog& log);
    // What an undo would bring back stays.
    void breakStreak();

    Perks perks;
    int CurrentStreak = 0;
    int PreviousStreak = 0;
    int CurrentProgress = 0;
    int PreviousProgress = 0;
    int StreakTier = 0;
    int NumBonusCardsEarned = 0;
};
