// An open present with one reward that the player has been credited with already.
#pragma once

#include "pelmo/screens/rewards/RewardFlight.h"
#include "pelmo/ui/dialogs/NewDialogBase.h"

// Screens differ only in their texts: pass them here, or set them in a subclass's constructor.
class GenericRewardScreen : public NewDialogBase {
public:
    explicit GenericRewardScreen(Reward prize, const std::string& title = {}, std::string body = {},
                                 std::string buttonText = {}, const Callback<>& onClose = {});

    void cleanup() override;

protected:
    void createDialogElements() override;
    virtual void onClickGimme();

    const Reward _prize;
    std::string _dialogBody;
    std::string _buttonText;

private:
    void onRewardLanded();

    WeakRef<RewardFlight> _flight;
};
