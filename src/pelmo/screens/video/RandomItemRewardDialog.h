// Three wrapped gifts, of which the player picks one. The server has chosen the prize already.
#pragma once

#include "pelmo/screens/rewards/RewardFlight.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

#include <array>

class RandomGift;

class RandomItemRewardDialog : public NewDialogBase {
public:
    // The gifts that are not picked turn out to hold the alternate items. `onComplete` runs when the pop-up that
    // presents the prize has closed.
    RandomItemRewardDialog(Reward prize, std::array<int, 2> alternates, const Callback<>& onComplete = {});
    ~RandomItemRewardDialog() override;

    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void onGiftPressed(size_t picked);
    void onGiftClicked(size_t picked);
    void presentPrize();
    Ref<GlimTexture> drawAlternate(int item);

    Reward _prize;
    std::array<int, 2> _alternates;
    Callback<> _onComplete;
    std::vector<Ref<RandomGift>> _gifts;
};
