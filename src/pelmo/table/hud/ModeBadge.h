// The rosette on the star meter that tells what a mode multiplies the score by.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
namespace clips {
class MovieClip;
}

class ModeBadge : public GlimElementContainer {
public:
    // The part's first frame is the badge, and its second the glow. It starts hidden.
    ModeBadge(const clips::MovieClip& part, const std::string& text);
    ~ModeBadge() override;

    // It pulses while it shows.
    void setShown(bool shown);
    void dispose() override;

private:
    void pulse();
    void stopPulse();

    Ref<GlimImage> _glow;
    WeakRef<GenericEaser> _pulse;
};
