// The darkened snapshot of the screen under which the map changes course.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

class CourseTransitionBlur : public GlimElementContainer {
public:
    // Takes the snapshot, unless there is one, and shows it at once.
    void fadeIn();
    // Takes as long without a snapshot. Ignored while it runs.
    void fadeOut(const Callback<>& onDone);
    // A running fade does not call back.
    void remove();

private:
    void stopFade();

    Ref<GlimImage> _blurImage;
    WeakRef<GenericEaser> _fadeOutEaser;
};
