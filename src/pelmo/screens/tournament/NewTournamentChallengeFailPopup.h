// Says that a tournament hole ended without its challenge being met.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewTournamentChallengeFailPopup : public NewDialogBase {
public:
    NewTournamentChallengeFailPopup();

private:
    void createDialogElements() override;
};
