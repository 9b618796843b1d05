// Introduces the daily challenge, and flies its icon to the footer.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

class NewFeatureDaily : public NewFeatureDialog {
public:
    explicit NewFeatureDaily(const Callback<>& onClose = {});

    void show(const Callback<>& onShow = {}) override;

private:
    void createDialogElements() override;
    void sendIcon();
    void onIconArrival() override;
};
