// The way into the course picker, the star gate and the welcome to a new course.
#pragma once

#include "base/Callback.h"

class HoleDescriptor;

namespace CourseDialogs {

// NewCoursePickerDialog.
void showPicker();
// NewCourseLockedScreen.
void showStarGate(const Ref<HoleDescriptor>& hole);
// NewCourseUnlockedScreen, for the course of that hole.
void showWelcome(int holeId, const Callback<>& onClose);
// The picker or the star gate.
bool isOpen();

} // namespace CourseDialogs
