// Opens the achievements' dialogs and drop-downs for the rest of the game.
#pragma once

#include "pelmo/core/ports/AchievementScreens.h"
#include "pelmo/model/achievements/PlayerAchievement.h"
#include "pelmo/screens/achievements/AchievementNotification.h"
#include "pelmo/screens/achievements/AchievementsDialog_v2.h"
#include "pelmo/screens/achievements/NewFeatureAchievements.h"

// Forwards each call made through the AchievementScreens interface to the dialog, the drop-down or
// the introduction, and holds no state of its own. A drop-down is drawn from the record at the
// moment of the call, so a later change to the record doesn't reach a banner still waiting its
// turn.
class AchievementScreensPort : public AchievementScreens {
public:
    void showAchievements() override { AchievementsDialog_v2::show(); }
    void queueIntroduction(const Callback<>& onClose) override { make<NewFeatureAchievements>(onClose)->queue(); }
    void showNotification(const Ref<PlayerAchievement>& record, int tier) override {
        make<AchievementNotification>(*record, tier)->show();
    }
    void armIntroduction(const Ref<PlayerAchievement>& record, int tier) override {
        NewFeatureAchievements::setVedivorActivatedData(record, tier);
    }
};
