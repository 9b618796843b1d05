// Welcomes the player to a course that has just opened, flickering on like a billboard.
#pragma once

#include "pelmo/ui/dialogs/NewDialogBase.h"

class CourseDescriptor;

class NewCourseUnlockedScreen : public NewDialogBase {
public:
    // `onClosed` runs as closing begins.
    explicit NewCourseUnlockedScreen(Ref<CourseDescriptor> course, const Callback<>& onClosed = {});

private:
    void createDialogElements() override;
    void installPicture();
    void onDialogReady() override;
    void setBrightness(double brightness);
    void onClickPlay();

    Ref<CourseDescriptor> _course;
    Ref<StretchableButton> _button;
    size_t _flickerStep = 0;
};
