// Pictures that the game draws once into memory and keeps, shown as the screen's density changes under them.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/particle/GlimEmitterConfig.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "glimmet/texture/RedrawnBitmapSource.h"
#include "pelmo/assets/PlacardImages.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "platform/clips/Bitmap.h"
#include "support/UiFixture.h"

#include <fmt/format.h>

#include <functional>

namespace {

class DensityRefit : public DrawnUiFixture {
protected:
    DensityRefit() {
        PlacardImages::init();
        PlacardImages::setEffectsLayer(layer);
    }

    // As a window that took another height: the stage's scale and the density change at once, and the art follows
    // once the window keeps still.
    void resizeTo(double density) {
        stage->setScale(density);
        GlimUtils::ScreenPixelDensity = density;
    }
    void settle() {
        GlimUtils::refitDensity();
        stepFrames();
        drawFrame();
    }

    Ref<StretchableButton> addButton() {
        NewDialogElementInfo place;
        place.bounds = {100, 164};
        place.setScale({1.5, 1});
        return layer->addChild(make<StretchableButton>(place, "Play", TapCallback{}));
    }
};

// The letters of a placard's texture, in virtual units.
Rect inkOf(const Ref<GlimTexture>& texture) {
    const Ref<clips::Bitmap> pixels = texture->getBitmapData();
    const double texelsPerUnit = pixels->width() / texture->width();
    const Rect ink = pixels->opaqueBounds();
    return {ink.x / texelsPerUnit, ink.y / texelsPerUnit, ink.width / texelsPerUnit, ink.height / texelsPerUnit};
}

// A stretched button face, a particle's picture and the placard that the table builds from a text: each is drawn a
// texel to a pixel at every density once the window keeps still, as a launch at that density draws it, and keeps its
// size in units; each is drawn once for a density, however often it is shown.
TEST_F(DensityRefit, PicturesDrawnOnceAndKeptAreDrawnATexelToAPixelAtTheNewDensity) {
    const auto button = addButton();
    const auto sparks = layer->addChild(make<GlimEmitter>(Particles::FireworksConfig));
    sparks->start();
    const auto placard = PlacardImages::buildDynamicPlacard("PLAY!");
    stepFrames();
    drawFrame();

    struct Shown {
        const char* kind;
        std::function<Ref<GlimTexture>()> texture;
    };
    const Shown shown[] = {
        {"a button face", [&] { return button->background()->texture(); }},
        {"a particle's picture", [&] { return Particles::StarTexture; }},
        {"a placard", [&] { return placard->texture(); }},
    };
    std::vector<double> launchedWidths;
    for (const Shown& each : shown) launchedWidths.push_back(each.texture()->width());
    const Rect launchedInk = inkOf(placard->texture());

    const auto drawsOf = [&](size_t index) {
        const auto* source =
            dynamic_cast<const RedrawnBitmapSource*>(shown[index].texture()->atlas()->textureSource().get());
        return source ? source->draws() : -1;
    };
    for (const double density : {1.40625, 1.875, 1.0}) {
        std::vector<int> drawsBefore;
        for (size_t index = 0; index < std::size(shown); ++index) drawsBefore.push_back(drawsOf(index));
        // A drag passes through other heights first.
        for (const double passing : {density * 0.9, density * 1.1, density}) {
            resizeTo(passing);
            drawFrame();
        }
        settle();
        for (size_t index = 0; index < std::size(shown); ++index) {
            SCOPED_TRACE(fmt::format("{} at density {}", shown[index].kind, density));
            const Ref<GlimTexture> texture = shown[index].texture();
            const double texelsAcross = texture->region().PixelWidth / (texture->width() * density);
            EXPECT_NEAR(texelsAcross, 1, 0.03) << fmt::format("texelsAcross {:.2f}", texelsAcross);
            EXPECT_NEAR(texture->width(), launchedWidths[index], 0.01) << "the size in units";
            const Ref<GlimTextureAtlas> atlas = texture->atlas();
            ASSERT_TRUE(atlas->isUploaded()) << "drawn from its new pixels";
            EXPECT_EQ(atlas->binding()->BaseTexture->width(), atlas->textureSource()->textureWidth());
            EXPECT_EQ(drawsOf(index), drawsBefore[index] + 1) << "drawn once for the drag";
            settle();
            EXPECT_EQ(drawsOf(index), drawsBefore[index] + 1) << "a refit at the same density draws nothing again";
        }
        const Rect ink = inkOf(placard->texture());
        EXPECT_NEAR(ink.width, launchedInk.width, 3) << "the placard's letters keep their size";
        EXPECT_NEAR(ink.x, launchedInk.x, 3);
    }
}

// A placard asked for after the window took another height, before it keeps still, is drawn at the density of now
// and shows its letters at the size that a launch gives them; a particle's picture read then is read whole.
TEST_F(DensityRefit, PicturesAskedForBeforeTheWindowKeepsStillAreDrawnAtTheDensityOfNow) {
    const Rect launchedInk = inkOf(PlacardImages::buildDynamicPlacard("PLAY!")->texture());
    const Ref<GlimTexture> star = Particles::StarTexture;
    layer->addImage(star);
    drawFrame();
    const Rect launchedStar = star->getBitmapData()->opaqueBounds();

    resizeTo(1.875);
    const auto placard = PlacardImages::buildDynamicPlacard("PLAY!");
    const Rect ink = inkOf(placard->texture());
    EXPECT_NEAR(ink.width, launchedInk.width, 3) << "the placard's letters";
    EXPECT_NEAR(ink.height, launchedInk.height, 3);
    const Rect starInk = star->getBitmapData()->opaqueBounds();
    EXPECT_NEAR(starInk.width, launchedStar.width * 1.875, 3) << "the particle's picture, whole";
}

} // namespace
