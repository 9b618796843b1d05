// Celebrates a won hole of the ladder, and sends its medals and season points flying into the dashboard.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

// It only shows: the score went to the server with the hole's end.
class NewTournamentMedalsPopup : public NewDialogBase {
public:
    struct SeasonPoints {
        int earned = 0;
        // From 1; 0 shows no season.
        int iconIndex = 0;
        int seasonId = 0;
        // The points count for that season.
        bool sanctioned = false;
    };

    // Holes count from 1.
    NewTournamentMedalsPopup(int newMedals, int bonusMedals, int holeNumber,
                             std::optional<SeasonPoints> seasonPoints = {});

    // One of four cheers.
    static std::string randomTitle();
    // The words of "YOU EARNED 3 MEDALS PLUS 1 BONUS MEDAL", one a part of the line.
    static Lines medalLine(int newMedals, int bonusMedals);

    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void describeSeasonPoints(NewDialogModList& mods) const;
    void addMedalLine();
    bool seasonPointsCount() const;
    void onClickSubmit();

    int _newMedals;
    int _bonusMedals;
    SeasonPoints _seasonPoints;
};
