/*
 * Fades a red card glow in and out through one tween at a time, each call halting the one before
 * it. Fading out starts from the alpha reached so far, so a half-shown glow does not jump.
 */
#include "pelmo/table/carousel/Blocker.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/table/carousel/StoreArt.h"
#include "zeph/easing/GenericEaser.h"

namespace {
constexpr double FADE_IN_TIME = 0.15;
constexpr double FADE_OUT_TIME = 0.35;
} // namespace

Blocker::Blocker() {
    const auto glow = addChild(StoreArt::cardGlow());
    glow->setScale(StoreArt::cardScale());
    glow->setTintMult(0xFF0000);
    glow->setAlpha(1);
    setAlpha(0);
    setInteractive(false);
}

void Blocker::show() {
    StoreArt::halt(_fade);
    _fade = GenericEaser::ease(this, FADE_IN_TIME)->addProp("alpha", 0, 1);
}

void Blocker::hide() {
    StoreArt::halt(_fade);
    _fade = GenericEaser::ease(this, FADE_OUT_TIME)->addProp("alpha", alpha(), 0);
}
