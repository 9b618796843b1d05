// States a tournament hole's objective before the deal, as the hole has it: no buff eases it.
#pragma once

#include "pelmo/table/objectives/NewChallengeInfoPopUp.h"

class NewTournamentChallengeInfoPopUp : public NewChallengeInfoPopUp {
public:
    using NewChallengeInfoPopUp::NewChallengeInfoPopUp;

private:
    bool appliesBuffs() const override { return false; }
};
