// Explains the ladder, and how the event's prize brackets are decided.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class TournamentEvent;

// Of the current event, else of the last. Without either it closes unseen.
class NewTournamentRulesPopup : public NewDialogBase {
public:
    NewTournamentRulesPopup();
    ~NewTournamentRulesPopup() override;

    void show(const Callback<>& onShow = {}) override;

private:
    void createDialogElements() override;

    Ref<TournamentEvent> _event;
};
