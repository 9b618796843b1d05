// The pop-up that sells a refill of tournament tickets for tokens.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewTournamentGetMoreTickets : public NewDialogBase {
public:
    NewTournamentGetMoreTickets();

    // Empty when one is open already.
    static Ref<NewTournamentGetMoreTickets> createAndShowUnique(const Callback<>& onShow = {});

    // Runs once, however the dialog ends: when the bought tickets have landed, or else when it has closed.
    void callOnComplete(const Callback<>& onComplete) { _onComplete = onComplete.retained(); }

    void close(const Callback<>& onClose = {}) override;
    void onClickClose() override;

private:
    void createDialogElements() override;
    void onClickBuy();
    void buy();
    void onPurchaseComplete(bool success);
    void onTicketsLanded();

    Callback<> _onComplete;
    int _ticketsBefore = 0;
    bool _buying = false;
    // Inside the call that asks the store to buy the refill.
    bool _asking = false;
    bool _ticketsFlying = false;
};
