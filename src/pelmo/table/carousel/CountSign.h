// The badge with the number of units held, which counts to a new number one pulse at a time.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;
class GlimTextRendered;

// Transparent at first.
class CountSign : public GlimElementContainer {
public:
    // `onStep` is told the old number and the new one, at each pulse.
    explicit CountSign(const Callback<int, int>& onStep = {});

    void setCount(int count, bool animate);
    // Shows "00" whatever the count.
    void setInfinite(bool infinite);
    void fade(bool in);
    // It stands in the top-left corner of a card, below the card's top edge: above it, it would reach over the table,
    // whose lowest cards come down to the tray.
    void pinTo(Point cardCorner) { setPosition(cardCorner.x - 10, cardCorner.y + CORNER_DROP); }

    static constexpr double CORNER_DROP = 26;

private:
    void updateQuantity();
    void writeNumber();

    Callback<int, int> _onStep;
    Ref<GlimElementContainer> _quantityContainer;
    Ref<GlimTextRendered> _quantityText;
    WeakRef<GenericEaser> _fade;
    int _currentCount = 0;
    int _targetCount = 0;
    bool _changingQuantity = false;
    bool _infinite = false;
};
