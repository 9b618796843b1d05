// Asks whether the player is having fun, and thanks them for either answer with a power-up.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class NewRatingDialog : public NewDialogBase {
public:
    NewRatingDialog();

    // Without an answer, it counts as a dismissal.
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void answer(bool havingFun);

    bool _answered = false;
};

class NewClaimRewardDialog : public NewDialogBase {
public:
    NewClaimRewardDialog();

    // Claims the gift, and first lets it fly into the in-hole store when that is showing.
    void close(const Callback<>& onClose = {}) override;

private:
    void createDialogElements() override;
    void flyGift();

    int _bonusItem;
    bool _claimed = false;
    Ref<GlimElementContainer> _gift;
    Callback<> _onClosed;
};
