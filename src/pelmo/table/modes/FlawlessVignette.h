// The sparkling frame around the screen in flawless mode, and its stars.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimEmitter;

class FlawlessVignette : public GlimElementContainer {
public:
    FlawlessVignette();
    ~FlawlessVignette() override;

    // Eases the frame's opacity. On a timed hole it leaves the top of the screen to the clock.
    void fadeTo(double opacity, bool timedHole);
    void setStars(bool on);
    void setMagenta(bool magenta);
    // Spans the screen's width as it is now.
    void fitWidth();

private:
    Ref<GlimElementContainer> _flawlessFrame;
    Ref<GlimEmitter> _flawlessEmitter;
    WeakRef<GenericEaser> _easer;
};
