// Introduces the course picker.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

// Introduces the course picker, flies its icon into the footer, announces it there and then
// closes.
class NewFeatureCourseMenu : public NewFeatureDialog {
public:
    explicit NewFeatureCourseMenu(const Callback<>& onClose = {});

private:
    void createDialogElements() override;
    void onClickButton();
    void sendIcon();
    void onIconArrival() override;
};
