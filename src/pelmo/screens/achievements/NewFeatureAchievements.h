// Introduces the achievements once the player has earned the feature's own one, and announces that one.
#pragma once

#include "pelmo/topbar/NewFeatureDialog.h"

class PlayerAchievement;

class NewFeatureAchievements : public NewFeatureDialog {
public:
    explicit NewFeatureAchievements(const Callback<>& onClose = {});
    ~NewFeatureAchievements() override;

    // The feature's achievement, kept for the button to announce. Outlives the dialog.
    static void setVedivorActivatedData(const Ref<PlayerAchievement>& achievement, int tier);
    // True when one is kept, or the tracker's list has one, which is then kept with its completed tier.
    static bool canShowVedivorNewFeatureDialog();

    void show(const Callback<>& onShow = {}) override;
    void cleanup() override;

private:
    void createDialogElements() override;
    void onDialogReady() override;
    void onClickButton();
    void onCheckArrival();
    void onIconArrival() override;

    Ref<GlimImage> _iconCheck;
};
