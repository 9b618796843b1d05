/*
 * Builds a ring of twenty ray pictures, each in a container of its own turned about the shared
 * centre, and animates the scale and alpha of the whole ring in one tween.
 */
#include "pelmo/table/carousel/FlightRays.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Jitter.h"
#include "zeph/easing/GenericEaser.h"

namespace {
constexpr int ARMS = 20;
constexpr double SMALL_SCALE = 0.3;
constexpr double FULL_SCALE = 0.7;
constexpr double PEAK_ALPHA = 0.6;
} // namespace

FlightRays::FlightRays() {
    for (int k = 0; k < ARMS; ++k) {
        const auto arm = addChild(make<GlimElementContainer>());
        // With 20 arms the turn is 18 degrees for each: arm 0 stands at 0, arm 5 at 90 and arm 19
        // at 342.
        arm->setRotation(k * 360.0 / ARMS);
        arm->addImage(Textures::MiscGame->getTexture("ray"), 0, -50, 1, 0.8 + Jitter::number(1.2));
    }
    setScale(FULL_SCALE);
    setAlpha(0);
    setInteractive(false);
}

void FlightRays::pulse(double time) {
    GenericEaser::ease(this, time, GenericEaser::WAVE, {}, true)
        ->addProp("alpha", 0, PEAK_ALPHA)
        ->addProp("scaleX", SMALL_SCALE, FULL_SCALE)
        ->addProp("scaleY", SMALL_SCALE, FULL_SCALE)
        ->Reset = true;
}
