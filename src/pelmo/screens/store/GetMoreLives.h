// The lives store: a refill to buy, a video to watch, and friends to ask.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class GetMoreLives : public NewDialogBase {
public:
    // From its construction until it begins to close.
    static bool isShowing();
    static void closeOpenDialog();

    explicit GetMoreLives(const Callback<>& onClose = {});

    void close(const Callback<>& onClose = {}) override;
    void onClickClose() override;

private:
    void createDialogElements() override;
    // Returns how far the line has moved to the right, to be centred.
    double layOutToggle(NewDialogModList& mod);
    Ref<StretchableButton> addButton(const std::string& tag, const Callback<>& onClick, const std::string& caption,
                                     const StretchableButton::Options& options);
    void addRefill();
    void setNextLifeText();

    void onClickRefill();
    void onPurchaseComplete(bool success);
    void onSecondAttempt(bool success);
    void celebrate(double delay);
    void onClickFreeLives();
    void onClickAskFriends();
    void askForLives();

    // These three exist only when lives were not full as the dialog was built.
    Ref<StretchableButton> _refillButton;
    Ref<GlimTextRendered> _timeLeft;
    Component _timerDisplay;

    Ref<StretchableButton> _friendButton;
    Ref<GlimTextRendered> _refillText;
    int _livesToGive = 0;
};
