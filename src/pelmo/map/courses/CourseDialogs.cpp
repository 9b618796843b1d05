// The way into the course picker, the star gate and the welcome to a new course.
#include "pelmo/map/courses/CourseDialogs.h"

#include "pelmo/core/ports/HoleScreens.h"
#include "pelmo/map/NewMapManager.h"
#include "pelmo/map/courses/NewCourseLockedScreen.h"
#include "pelmo/map/courses/NewCoursePickerDialog.h"
#include "pelmo/map/courses/NewCourseUnlockedScreen.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"

void CourseDialogs::showPicker() {
    // The picker closes the dialogs beneath it. A hole's dialog that it closed would leave the map without its
    // footer and with its pins locked, so a pin that is opening one, or has opened it, keeps the picker away.
    const bool holeDialogComing = NewMapManager::summaryShowing() && !NewMapManager::holeSummaryOpen();
    if (holeDialogComing || HoleScreens::port().dialogHoleID()) return;
    if (!DialogBase::isActive<NewCoursePickerDialog>()) make<NewCoursePickerDialog>()->show();
}

void CourseDialogs::showStarGate(const Ref<HoleDescriptor>& hole) {
    make<NewCourseLockedScreen>(hole)->show();
}

void CourseDialogs::showWelcome(int holeId, const Callback<>& onClose) {
    make<NewCourseUnlockedScreen>(MapCourses::getCourseForHoleID(holeId), onClose)->show();
}

bool CourseDialogs::isOpen() {
    return DialogBase::isActive<NewCoursePickerDialog>() || DialogBase::isActive<NewCourseLockedScreen>();
}
