/*
 * Puts a fitted stage on the app's RENDER event, and makes plain textures and colour comparisons
 * for tests that read pixels.
 */
#include "support/StageFixture.h"

#include "glimmet/texture/BitmapTextureSource.h"
#include "platform/App.h"
#include "platform/clips/Bitmap.h"

#include <fmt/format.h>

Ref<GlimStage> startStage() {
    const auto stage = make<GlimStage>();
    stage->fitVirtualScreen();
    // Read after the fit, so that the density is the fitted stage's.
    GlimUtils::ScreenPixelDensity = stage->scaleY();
    platform::app().keep(platform::app().addEventListener(platform::RENDER, {stage, &GlimStage::draw}));
    return stage;
}

Ref<GlimTexture> solidTexture(uint32_t color, int width, int height) {
    // The shift binds before the comparison: 0x80FF0000 gives 0x80, so that bitmap is transparent.
    const auto bitmap = make<clips::Bitmap>(width, height, color >> 24 != 0xFF, color);
    return GlimTexture::fromAtlas(make<GlimTextureAtlas>(make<BitmapTextureSource>(bitmap, 1)));
}

testing::AssertionResult colorsMatch(uint32_t actual, uint32_t expected, int tolerance) {
    for (const int shift : {0, 8, 16, 24}) {
        // Signed, as 0x10 less 0x12 must be -2.
        const int difference = static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(difference) > tolerance)
            return testing::AssertionFailure() << fmt::format("{:08X} is not {:08X}", actual, expected);
    }
    return testing::AssertionSuccess();
}
