// A ring that turns about the origin, with the word for loading under it.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

// Add it to the stage in the frame in which it is made, or it never turns.
class NewLoadingSpinner : public GlimElementContainer {
public:
    explicit NewLoadingSpinner(double spinSeconds = 2.5);

    // The owner takes it off its parent.
    void cleanup();

private:
    WeakRef<GenericEaser> _turning;
};
