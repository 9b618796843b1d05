// The dialogs that greet the player on the map, one after another.
#include "pelmo/map/MapDialogManager.h"

#include "base/Log.h"

void MapDialogManager::showMapDialogs(const Callback<>& onDialogsShown) {
    notYetBuilt("MapDialogManager::showMapDialogs");
    onDialogsShown();
}

bool MapDialogManager::isQueueProcessing() {
    return false;
}

void MapDialogManager::queueCourseMenuFeature(const Callback<>& onClose) {
    notYetBuilt("MapDialogManager::queueCourseMenuFeature");
    onClose();
}
