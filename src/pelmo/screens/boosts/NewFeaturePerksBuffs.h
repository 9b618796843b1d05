// Introduces boosts, and flies their icon into the footer.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

class NewFeaturePerksBuffs : public NewFeatureDialog {
public:
    explicit NewFeaturePerksBuffs(const Callback<>& onClose = {});

    void show(const Callback<>& onShow = {}) override;

private:
    void createDialogElements() override;
    void onConfirm();
    void onIconArrival() override;
};
