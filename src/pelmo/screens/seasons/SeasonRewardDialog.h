// Shows the prize of a season that has ended, under the season's heading and emblem.
#pragma once

#include "pelmo/screens/boosts/NewBuffRewardScreen.h"

namespace msg {
class ClaimPrizeReply;
}

class SeasonRewardDialog : public NewBuffRewardScreen {
public:
    // Claims and credits the season prize that waits, if any, and shows it.
    static void claim();
    // Null is a failed claim. Only the first prize is shown; one that is no buff goes to the small prize screen.
    static void onPrizesClaimed(const msg::ClaimPrizeReply* reply);

    // The item must be a buff. The index is a frame of icon_metaTournee.
    SeasonRewardDialog(int itemID, int seasonIconIndex);

private:
    void createDialogElements() override;

    int _seasonIconIndex;
};
