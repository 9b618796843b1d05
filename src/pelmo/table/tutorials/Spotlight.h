// Darkens the table of the board in play, and lifts chosen elements above the darkness, which takes all other taps.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Subscription.h"

#include <vector>

class GenericEaser;
class GlimElement;
class GlimElementContainer;

class Spotlight {
public:
    explicit Spotlight(std::vector<Ref<GlimElement>> elements);

    const std::vector<Ref<GlimElement>>& elements() const { return _elements; }
    // Does nothing without elements.
    void turnOn();
    // Puts back what is still lifted: a card that was played meanwhile has gone its own way.
    void turnOff();

private:
    void lift();
    void putBack();
    // The stage has taken another size: the darkness spans it, and what is lifted stands where the table now has it.
    void refit();

    struct HighlightedElement {
        Ref<GlimElement> element;
        WeakRef<GlimElementContainer> parent;
        int index;
        Point position;
        Point scale;
    };

    std::vector<Ref<GlimElement>> _elements;
    std::vector<HighlightedElement> _lifted;
    Ref<GlimElement> _darkenRect;
    WeakRef<GenericEaser> _fadeIn;
    // Ends with the spotlight.
    Subscription _refits;
};
