// Announces the free tickets of a new event, sends them to the top bar, and hands over to the live dialog.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class TournamentEvent;

class NewTournamentTicketsGrant : public NewDialogBase {
public:
    explicit NewTournamentTicketsGrant(int tickets);
    ~NewTournamentTicketsGrant() override;

    // Without a current event it only says so, and closes.
    void show(const Callback<>& onShow = {}) override;

private:
    void createDialogElements() override;
    void installTickets();
    void onClickNext();
    void closeAsEnded();
    void spawnTickets();
    void onTicketsLanded();

    int _grantedTickets;
    Ref<TournamentEvent> _event;
    Ref<StretchableButton> _nextButton;
    bool _pressed = false;
};
