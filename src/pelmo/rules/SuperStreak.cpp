/*
 * Keeps the streak and its progress in step with the log's totals. A played card goes through
 * `setStreak` before `setProgress`, which reads the new streak; `settle` then moves the tier and
 * the bonus cards. An undo restores one earlier step, and leaves a negative progress when `settle`
 * has a tier to take back.
 */
#include "pelmo/rules/SuperStreak.h"

#include "pelmo/rules/MiniLog.h"
#include "pelmo/rules/StreakTiers.h"

#include <algorithm>
#include <utility>

int SuperStreak::requirement() const {
    return StreakTiers::requirement(StreakTier, perks.tierLength);
}

void SuperStreak::setStreak(int streak, MiniLog& log) {
    PreviousStreak = std::exchange(CurrentStreak, streak);
    // A single card is no streak, so the second one counts for both.
    if (streak >= 2) ++log.NumStreakCards;
    if (streak == 2) {
        ++log.NumStreaks;
        ++log.NumStreakCards;
    }
    log.setStreak(streak);
}

std::optional<int> SuperStreak::setProgress(int progress, MiniLog& log) {
    PreviousProgress = std::exchange(CurrentProgress, progress);
    // Looks at the first tier's length whatever tier is in force, so later tiers of the same
    // streak add nothing here.
    if (CurrentStreak == StreakTiers::requirement(0, perks.tierLength)) ++log.NumSuperStreaks;
    if (progress != requirement()) return std::nullopt;
    const int points = StreakTiers::points(CurrentStreak, perks.tierLength);
    log.TotalSuperStreakPoints += points;
    return points;
}

SuperStreak::Change SuperStreak::settle(MiniLog& log) {
    const int cardsPerFill = std::max(1, 1 + perks.extraCards);
    if (CurrentProgress >= requirement()) {
        // Must come before the tier moves on, as the length to take off is that of the tier just
        // filled.
        CurrentProgress -= requirement();
        ++StreakTier;
        NumBonusCardsEarned += cardsPerFill;
        ++log.NumSuperStreakMeterFills;
        return Change::TierGained;
    }
    if (CurrentProgress >= 0) return Change::None;
    if (StreakTier == 0) {
        CurrentProgress = 0;
        return Change::None;
    }
    --StreakTier;
    // Now the length of the tier returned to: with a length of 5, a progress of -1 becomes 4.
    CurrentProgress += requirement();
    NumBonusCardsEarned = std::max(0, NumBonusCardsEarned - cardsPerFill);
    --log.NumSuperStreakMeterFills;
    return Change::TierLost;
}

void SuperStreak::saveForUndo() {
    PreviousStreak = CurrentStreak;
    PreviousProgress = CurrentProgress;
}

void SuperStreak::undoStreak(MiniLog& log) {
    CurrentStreak = PreviousStreak;
    // Reads the restored streak. Going back from 2 to 1 takes off two cards and the streak itself,
    // mirroring `setStreak`.
    if (CurrentStreak >= 1) --log.NumStreakCards;
    if (CurrentStreak == 1) {
        --log.NumStreaks;
        --log.NumStreakCards;
    }
}

int SuperStreak::undoProgress(bool wasDraw, MiniLog& log) {
    CurrentProgress = PreviousProgress;
    // The undone card filled a tier that has advanced since: a negative progress makes `settle` take it back.
    if (!wasDraw && CurrentProgress == requirement() - 1) CurrentProgress -= requirement();
    if (CurrentStreak >= 1 && CurrentStreak == StreakTiers::requirement(0, perks.tierLength) - 1) --log.NumSuperStreaks;
    if (CurrentProgress >= 0) return 0;
    // `undoStreak` has already shortened the streak, so one is added to price the streak that was
    // paid for.
    const int points = StreakTiers::points(CurrentStreak + 1, perks.tierLength);
    log.TotalSuperStreakPoints = std::max(0, log.TotalSuperStreakPoints - points);
    return points;
}

void SuperStreak::breakStreak() {
    CurrentStreak = CurrentProgress = StreakTier = NumBonusCardsEarned = 0;
}
