// The picture of a power-up as a playing card.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimEmitter;
namespace msg {
class PremiumItem;
}

// Centred on its position. Takes no taps unless it is asked to.
class PowerupCard : public GlimElementContainer {
public:
    // Seconds.
    static constexpr double PULSE_TIME = 1.2;

    explicit PowerupCard(const msg::PremiumItem* item, bool tutorial = false, bool facedown = false);

    // At once: the turn is the caller's to animate.
    void flipFaceUp();
    void startGlow();
    // The glow stays as bright as it is.
    void stopGlow();
    // Colours the face only.
    void setTintMult(uint32_t color) override;
    void cleanup();

    const msg::PremiumItem* item() const { return _item; }
    int itemID() const;
    bool tutorial() const { return _tutorial; }
    // Whatever the card's own scale.
    double cardWidth() const { return _size.x; }
    double cardHeight() const { return _size.y; }

private:
    const msg::PremiumItem* _item;
    bool _tutorial;
    Point _size;
    Ref<GlimElementContainer> _imageContainer;
    Ref<GlimElementContainer> _face;
    Ref<GlimImage> _back;
    Ref<GlimEmitter> _sparkles;
    WeakRef<GenericEaser> _pulse;
};
