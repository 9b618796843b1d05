// The achievement dialogs and drop-downs.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class PlayerAchievement;

class AchievementScreens : public Port<AchievementScreens> {
public:
    virtual void showAchievements() {}

    // Queues NewFeatureAchievements.
    virtual void queueIntroduction(const Callback<>& onClose) { onClose(); }

    // The drop-down for a tier that has just been reached, drawn from the record as it is now.
    virtual void showNotification(const Ref<PlayerAchievement>& /*record*/, int /*tier*/) {}
    // Keeps the feature's own achievement for the introduction, which announces it.
    virtual void armIntroduction(const Ref<PlayerAchievement>& /*record*/, int /*tier*/) {}
};
