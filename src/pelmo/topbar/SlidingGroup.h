// A piece of the HUD that slides up and down, one slide at a time.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class IEaser;

struct SlidingGroup {
    // Stops the running slide where it is, and drops its completion.
    void slideTo(double y, double seconds, const IEaser& easer, const Callback<>& onDone);
    void stop();

    Ref<GlimElementContainer> container;
    // Shown or sliding in.
    bool showing = false;
    WeakRef<GenericEaser> slide;
};
