// The star gate: earn the stars that a course asks for, or buy it.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class HoleDescriptor;

class NewCourseLockedScreen : public NewDialogBase {
public:
    explicit NewCourseLockedScreen(const Ref<HoleDescriptor>& hole);

    void show(const Callback<>& onShow = {}) override;
    void close(const Callback<>& onClose = {}) override;
    void onClickClose() override;

private:
    void createDialogElements() override;
    void onClickPlay();
    void onClickBuy();
    void onPurchaseEnded(bool success, int previousBonus);
    void onStarsLanded();

    const int _courseID;
    const int _unlockStars;
    const std::string _sku;
    bool _tokenPurchase;
    int _starsNeeded = 0;
};
