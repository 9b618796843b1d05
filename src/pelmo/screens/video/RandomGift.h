// A wrapped gift that jiggles until it is opened, or turned over to show what it held.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "glimmet/elements/GlimImage.h"

class GenericEaser;

// The textures remain their maker's.
class RandomGift : public GlimElementContainer {
public:
    RandomGift(const Ref<GlimTexture>& texture, const Callback<>& onPress);

    void startJiggle();
    void stopJiggle();
    // Glows, swells and bursts.
    void open(const Callback<>& onComplete);
    void turnOver(const Ref<GlimTexture>& prize);
    void cleanup();

private:
    void jiggle();
    void shake();
    void glow();
    void swell();
    void burst();

    Ref<GlimElementContainer> _box;
    Ref<GlimImage> _image;
    Callback<> _onOpened;
    // The wiggle of the image, or of the box.
    WeakRef<GenericEaser> _wiggle;
    double _jiggleDelay;
};
