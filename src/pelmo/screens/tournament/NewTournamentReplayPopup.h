// Asks whether to play a tournament hole again, or says that it has nothing more to give.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

// It spends nothing: the ticket's flight changes only the number on show.
class NewTournamentReplayPopup : public NewDialogBase {
public:
    // `onReplay` is told whether a ticket has yet to be shown flying, which it never has. Without it there is no
    // button.
    explicit NewTournamentReplayPopup(const Callback<bool>& onReplay, int ticketCost = 0);

private:
    void createDialogElements() override;
    void onClickReplay();
    void replay();

    Callback<bool> _onReplayFunction;
    int _ticketCost;
    Ref<StretchableButton> _replayButton;
};
