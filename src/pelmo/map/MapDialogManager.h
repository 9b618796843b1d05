// The dialogs that greet the player on the map, one after another.
#pragma once

#include "base/Callback.h"

namespace MapDialogManager {

inline bool ShouldShowBundleDialog = false;

void showMapDialogs(const Callback<>& onDialogsShown = {});
bool isQueueProcessing();
// Queues NewFeatureCourseMenu.
void queueCourseMenuFeature(const Callback<>& onClose);

} // namespace MapDialogManager
