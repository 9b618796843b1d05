// The plank that drops from the top of the screen with a hint about the armed power-up.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimTextRendered;

class DropdownSign : public GlimElementContainer {
public:
    // Up, out of sight.
    DropdownSign();

    void drop(const std::string& text);
    void raise(const Callback<>& onUp);

private:
    Ref<GlimTextRendered> _text;
    WeakRef<GenericEaser> _dropAnim;
    double _hiddenY;
    double _shownY;
};
