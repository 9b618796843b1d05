// The stars of a bought course: they burst from the middle of the screen, hover, and fly into their counter.
#pragma once

#include "glimmet/elements/GlimElementContainer.h"

// It only shows: the player has the stars already. Once started it needs no keeping.
class BonusStarFlight : public GlimElementContainer {
public:
    // More stars than this share their pictures.
    static constexpr int MAX_ANIM_STARS = 30;

    // `onDone` runs when the last has landed; at once when there are none.
    void start(int stars, const Callback<>& onDone);

private:
    void burstOut();
    void flyToCounter(const Ref<GlimImage>& star);
    void land(const Ref<GlimImage>& star);

    Ref<GlimTexture> _texture;
    int _valuePerStar = 1;
    int _remaining = 0;
    Callback<> _onDone;
};
