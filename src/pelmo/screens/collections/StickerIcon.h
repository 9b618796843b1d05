// A sticker on the screen, with its border and perhaps the number of copies held.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"
#include "pelmo/model/collections/Collectable.h"

class GlimFont;
class GlimText;
class NewGlowAnimation;

// Centred on its origin, SIZE across at scale 1, and named after its picture. It holds the picture until `cleanup`.
class StickerIcon : public GlimElementContainer {
public:
    static constexpr double SIZE = 128;

    // Empty while the picture is not on the device. Only a sticker with a border pulses.
    static Ref<StickerIcon> create(const Collectable& collectable, bool pulses = false);
    StickerIcon(Collectable collectable, const Ref<GlimTexture>& texture, bool pulses);

    const Collectable& collectable() const { return _collectable; }
    void setDimmed(bool dim);
    // The number keeps the font's size at the icon's present scale.
    Ref<GlimText> addCount(const Ref<GlimFont>& font, Point position);
    // Dims the sticker at 0, and hides the number unless `showsZero`.
    void setCount(int count, bool showsZero = false);
    // Wiggles now and then, until `cleanup`.
    void startAmbientAnimation();
    void stopGlow();
    void cleanup();

private:
    void wiggle();

    Collectable _collectable;
    Ref<NewGlowAnimation> _picture;
    Ref<GlimText> _count;
};
