// The sign that starts a spin, and shows how many are left.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

class GlimTextRendered;
class WheelArt;

class SpinButton : public GlimElementContainer {
public:
    explicit SpinButton(WheelArt& art);

    // Reads the wallet. A change between the free spin and the others flips the sign over.
    void update();
    void enable();
    void disable();
    // Shows one spin fewer at once.
    void startSpin();
    void destroy();

private:
    void showCount(int count);
    void showLabel(bool free);
    void flipTo(double angle);
    void pulseGlow();

    Ref<GlimElementContainer> _counter;
    Ref<GlimTextRendered> _count;
    Ref<GlimTextRendered> _label;
    Ref<GlimImage> _glow;
    std::optional<bool> _free;
    Subscription _frames;
};
