// The two yellow glows of the pin at which the avatar stands.
#pragma once

#include "base/Subscription.h"
#include "glimmet/elements/GlimElementContainer.h"

// Each moves only while it is on the stage.
class PinGlow : public GlimElementContainer {
public:
    enum class Kind {
        // Blinks on the pin's base.
        Base,
        // Swells behind the flag.
        Flag,
    };

    PinGlow(Kind kind, const Ref<GlimTexture>& texture);

    void setStage(GlimStage* stage) override;

private:
    void onFrame();

    Kind _kind;
    Ref<GlimImage> _image;
    double _time = 0;
    Subscription _frames;
};
