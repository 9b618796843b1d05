// The bonus cards that a super streak has earned, fanned out behind its meter.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

class GenericEaser;

class StreakCardStack : public GlimElementContainer {
public:
    // Cards come and go one at a time, until there are this many.
    void showCount(int count);
    void clear();
    // Moves `count` cards to the layer, each in a holder at its place on the screen; the newest comes first.
    std::vector<Ref<GlimElementContainer>> takeCards(int count, GlimElementContainer& layer);

private:
    Ref<GlimImage> addCard();
    void step();

    int _wanted = 0;
    WeakRef<GenericEaser> _bonusCardEaser;
};
