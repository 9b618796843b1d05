// The way into the course picker, the star gate and the welcome to a new course.
#include "pelmo/map/courses/CourseDialogs.h"

#include "pelmo/map/courses/NewCourseLockedScreen.h"
#include "pelmo/map/courses/NewCoursePickerDialog.h"
#include "pelmo/map/courses/NewCourseUnlockedScreen.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"

// Each opener makes its dialog and shows it at once, keeping no reference here. The picker alone
// is checked for an open copy first; the star gate and the welcome are made anew on every call.
void CourseDialogs::showPicker() {
    if (!DialogBase::isActive<NewCoursePickerDialog>()) make<NewCoursePickerDialog>()->show();
}

void CourseDialogs::showStarGate(const Ref<HoleDescriptor>& hole) {
    make<NewCourseLockedScreen>(hole)->show();
}

void CourseDialogs::showWelcome(int holeId, const Callback<>& onClose) {
    make<NewCourseUnlockedScreen>(MapCourses::getCourseForHoleID(holeId), onClose)->show();
}

// The welcome is not counted, so this is false while that screen alone is up.
bool CourseDialogs::isOpen() {
    return DialogBase::isActive<NewCoursePickerDialog>() || DialogBase::isActive<NewCourseLockedScreen>();
}
