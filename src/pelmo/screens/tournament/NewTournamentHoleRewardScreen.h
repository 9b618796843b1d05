// Hands over the prize of a won tournament hole.
#pragma once

#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/screens/rewards/GenericRewardScreen.h"

// Passes the prize, three localized texts and the close callback to GenericRewardScreen, which
// does the rest; this class itself adds only the screen's name.
class NewTournamentHoleRewardScreen : public GenericRewardScreen {
public:
    explicit NewTournamentHoleRewardScreen(Reward prize, const Callback<>& onClose = {})
        : GenericRewardScreen(prize, L["TOURNAMENT_HOLE_PRIZE_TITLE"], L["TOURNAMENT_HOLE_PRIZE_TEXT"],
                              L["TOURNAMENT_HOLE_PRIZE_BUTTON"], onClose) {
        setName("holePrize");
    }
};
