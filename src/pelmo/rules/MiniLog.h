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

    void reset() { *this = {}; }

    void startVave();
    void startFlawless();
    void startPelmo();
    // Each adds the whole seconds since the mode's last start; pauses count.
    void endVave();
    void endFlawless();
    void endPelmo();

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

    // Milliseconds of the platform clock.
    double _vaveStart = 0;
    double _flawlessStart = 0;
    double _pelmoStart = 0;
    std::vector<std::string> _letters;
};
