// An invisible rectangle that only takes taps.
#pragma once

#include "glimmet/elements/GlimElement.h"

class GlimTarget : public GlimElement {
public:
    GlimTarget(double width, double height)
        : Width(width)
        , Height(height) {}

    // Takes points in its own space, from (0, 0) to the size.
    Ref<GlimElement> hitTest(double localX, double localY) override {
        return Rect{0, 0, Width, Height}.contains({localX, localY}) ? this : nullptr;
    }

    // Read at each hit test, so a change counts from the next one.
    double Width;
    double Height;
};
