// The face of the super-streak meter: a card in a coil that fills from the bottom, crackling along the fill's edge.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GlimEmitter;
class GlimTextRendered;
class NewLightGroup;

// Centred on its position.
class StreakCoil : public GlimElementContainer {
public:
    StreakCoil();
    ~StreakCoil() override;

    // From 0 to 1.
    double fill() const { return _fill; }
    void setFill(double fill);
    void showCount(int progress, int requirement);
    void setBulbsPulsing(bool pulsing);
    void setCrackling(bool crackling);
    // For a filled tier.
    void burst();
    void cleanup();

    Point size() const { return _size; }
    // Of the card in the coil, against its texture.
    Point cardScale() const { return _cardScale; }
    // The card's height before that scale.
    double fillHeight() const { return _fillHeight; }

private:
    void addCard(Point size);
    void addDebris(double side);

    double _fill = 0;
    Point _size;
    Point _cardScale;
    double _fillHeight = 0;
    Ref<GlimImage> _cardMask;
    Ref<GlimImage> _gradient;
    double _gradientTravel = 0;
    Ref<GlimElementContainer> _lightning;
    Ref<GlimEmitter> _sparkles;
    Ref<GlimTextRendered> _count;
    Ref<NewLightGroup> _bulbs;
};
