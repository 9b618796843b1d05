// How one hole was played, for its report to the server, for analytics and for the achievements.
#pragma once

#include "pelmo/rules/ActiveModes.h"
#include "pelmo/rules/Dealing.h"

#include <string>
#include <vector>

// An undo takes nothing back here.
class MiniLog {
public:
    static constexpr const char* HOLE_STATUS_COMPLETE = "hole_complete";
    static constexpr const char* HOLE_STATUS_EXITED = "hole_exited";
    static constexpr const char* HOLE_STATUS_ABANDONED = "hole_abandoned";

    // A card as it is at the moment when it leaves the table.
    struct ClearedCard {
        int suit = 0;
        HazardKind hazard = HazardKind::None;
        bool isSandTrap = false;
    };

    // Hears of what the log records as it records it; the achievements listen so to the board's log.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        virtual void enteredVave() = 0;
        virtual void enteredFlawless() = 0;
        virtual void enteredPelmo() = 0;
        virtual void clearedCard(const ClearedCard& card) = 0;
        virtual void removedRough(int count) = 0;
        // A streak longer than any before it in the hole.
        virtual void reachedStreak(int streak) = 0;
    };

    // The watcher, if any, must outlive the log.
    explicit MiniLog(Watcher* watcher = nullptr)
        : _watcher(watcher) {}
    // Keeps the watcher.
    void reset() { *this = MiniLog(_watcher); }

    // The times are milliseconds of the platform clock.
    void startVave(double now);
    void startFlawless(double now);
    void startPelmo(double now);
    // Each adds the whole seconds since the mode's last start; pauses count.
    void endVave(double now);
    void endFlawless(double now);
    void endPelmo(double now);

    void removeCard(const ClearedCard& card, const ActiveModes& modes);
    void removeRough(int count);
    void mistake() { ++NumMistakes; }
    void setStreak(int streak);
    // `kind` is the value of the helper card.
    void playBonusCard(int kind);
    void clearTableau();
    void draw(int count);

    // The letter log, such as "I,B3,N".
    std::string toString() const;

    int EntryCountVave = 0;
    int EntryCountFlawless = 0;
    int EntryCountPelmo = 0;
    int VaveModeTime = 0;
    int FlawlessModeTime = 0;
    int PelmoModeTime = 0;
    int NumCardsPlayedInVaveMode = 0;
    int NumCardsPlayedInFlawless = 0;
    int NumCardsPlayedInPelmoMode = 0;

    int NumCardsCleared = 0;
    int NumClubsCleared = 0;
    int NumSpadesCleared = 0;
    int NumDiamondsCleared = 0;
    int NumHeartsCleared = 0;
    int NumWaterHazardsCleared = 0;
    int NumCrabgrassHazardsCleared = 0;
    int NumSandHazardsCleared = 0;
    int NumRoughHazardsCleared = 0;

    int NumMistakes = 0;
    int HighestStreak = 0;
    int NumCardsDrawn = 0;
    int NumCardsDrawnInTableau = 0;

    // Written by the helper cards.
    int NumCardsClearedByExplosiveShot = 0;
    int NumCardsClearedByLucky = 0;
    int NumCardsClearedBySkyball = 0;
    int NumCardsClearedByWorm = 0;

    // Written by the super-streak meter.
    int NumStreakCards = 0;
    int NumStreaks = 0;
    int NumSuperStreaks = 0;
    int TotalSuperStreakPoints = 0;
    int NumSuperStreakMeterFills = 0;
    int NumSuperStreakPlusCardsEarned = 0;

    // Written by the board.
    std::string EndHoleStatus = HOLE_STATUS_COMPLETE;

private:
    void countByMode(const ActiveModes& modes);
    void countByKind(const ClearedCard& card);

    Watcher* _watcher = nullptr;
    double _vaveStart = 0;
    double _flawlessStart = 0;
    double _pelmoStart = 0;
    std::vector<std::string> _letters;
};
