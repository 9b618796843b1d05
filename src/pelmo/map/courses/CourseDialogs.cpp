// The way into the course picker, the star gate and the welcome to a new course.
#include "pelmo/map/courses/CourseDialogs.h"

#include "base/Log.h"
#include "pelmo/map/Map.h"
#include "pelmo/map/NewMapManager.h"

void CourseDialogs::showPicker() {
    notYetBuilt("CourseDialogs::showPicker");
}

void CourseDialogs::showStarGate(const Ref<HoleDescriptor>&) {
    notYetBuilt("CourseDialogs::showStarGate");
}

void CourseDialogs::showWelcome(int, const Callback<>& onClose) {
    notYetBuilt("CourseDialogs::showWelcome");
    NewMapManager::instance()->currentMap()->dimMapBackground(false);
    onClose();
}

bool CourseDialogs::isOpen() {
    return false;
}
