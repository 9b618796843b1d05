// Answers the TournamentScreens port with the dialogs of tournaments and seasons.
#pragma once

#include "pelmo/core/ports/TournamentScreens.h"

class TournamentScreensPort : public TournamentScreens {
public:
    bool shouldShowTournamentCountdownTimer() override;
    int getSecondsRemaining() override;
    bool anyDialogOpen() override;

    void showCurrentEventSplash() override;
    void showEventSummary(const Callback<>& onShown) override;
    void queueTicketsGrant(int tickets) override;
    void showGetMoreTickets(const Callback<>& onComplete) override;
};
