// A game stage that is fitted to the window, drawn by drawFrame and tapped by tap.
#pragma once

#include "glimmet/GlimStage.h"
#include "glimmet/GlimUtils.h"
#include "support/PlatformFixture.h"

// Sets up the stage and the screen's pixel density as a launch does. The platform must be set up.
Ref<GlimStage> startStage();

// A texture of one straight 0xAARRGGBB colour, one pixel to a virtual unit. Opaque colours give an opaque source.
Ref<GlimTexture> solidTexture(uint32_t color, int width = 10, int height = 10);

// Passes when every channel of two 0xAARRGGBB colours is within the tolerance.
testing::AssertionResult colorsMatch(uint32_t actual, uint32_t expected, int tolerance = 2);

// Adds a stage to any platform fixture, as in WithStage<CoreFixture>.
template <class Platform>
class WithStage : public Platform {
protected:
    using Platform::Platform;

    Ref<GlimStage> stage = startStage();
    Ref<GlimElementContainer> layer = stage->getDefaultUILayer();
};

// With real pixels, and without.
using StageFixture = WithStage<GpuFixture>;
using BlindStageFixture = WithStage<PlatformFixture>;
