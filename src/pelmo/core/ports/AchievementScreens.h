// The achievement dialogs and drop-downs.
#pragma once

#include "base/Callback.h"
#include "pelmo/core/ports/Port.h"

#include <string>

class AchievementScreens : public Port<AchievementScreens> {
public:
    virtual void showAchievements() {}

    // Queues NewFeatureAchievements.
    virtual void queueIntroduction(const Callback<>& onClose) { onClose(); }
};
