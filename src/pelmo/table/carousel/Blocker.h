// The red glow that warns a flying card that its place is taken.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

class Blocker : public GlimElementContainer {
public:
    Blocker();

    // Always from nothing, so that a second warning is seen too.
    void show();
    void hide();

private:
    WeakRef<GenericEaser> _fade;
};
