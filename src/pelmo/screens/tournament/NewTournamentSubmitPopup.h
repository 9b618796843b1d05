// Asks the player to submit what they have earned in the current tournament, and sends their summed score.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewTournamentSubmitPopup : public NewDialogBase {
public:
    // The warning says that the tournament is about to end.
    NewTournamentSubmitPopup(int newMedals, int newScore, bool timeWarning);

    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void onClickSubmit();
    void onLoginComplete();
    void send();
    void onSubmitted(bool accepted);
    void onLeadersLoaded();

    int _newMedals;
    int _newScore;
    bool _timeWarning;
    bool _submitting = false;
};
