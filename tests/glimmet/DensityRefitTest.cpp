// A screen whose density changes under art and texts already shown: they are drawn again at the new density.
#include "glimmet/elements/GlimImageCollection.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/Files.h"
#include "platform/clips/Bitmap.h"
#include "platform/clips/Library.h"
#include "platform/gpu/Gpu.h"
#include "support/StageFixture.h"

#include <fmt/format.h>

#include <functional>

namespace {

constexpr uint32_t RED = 0xFFFF0000;

constexpr const char* ART = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <clip id="test_panel">
    <g name="inst_flag"><rect x="-10" y="-20" width="40" height="40" fill="#f00"/></g>
    <g name="inst_pole"><rect width="4" height="60" fill="#0f0"/></g>
  </clip>
  <clip id="test_badge"><rect width="30" height="20" fill="#00f"/></clip>
</svg>)";

class DensityRefit : public StageFixture {
protected:
    DensityRefit() { clips::Library::addSource("test.svg", ART); }

    // As a window that took another height: the stage's scale and the density change together.
    void growTo(double density) {
        stage->setScale(density);
        GlimUtils::ScreenPixelDensity = density;
        GlimUtils::refitDensity();
        stepFrames();
        drawFrame();
    }

    std::string writePicture() {
        const auto picture = make<clips::Bitmap>(64, 32, false, RED);
        platform::Files::write(dataDir() / "picture.png", picture->encodePng());
        return "file://" + (dataDir() / "picture.png").string();
    }
};

// Each kind of art that a screen holds, from the texture that it draws: rendered words, a bitmap font's glyph, the
// parts of a converted clip, a clip drawn whole and a picture file denser than the screen. Each is drawn a texel to a
// pixel at every density, as a launch at that density draws it, and keeps its size in units; a glyph, whose padding is
// in pixels, and a number set from the glyphs take the size of a font built at that density.
TEST_F(DensityRefit, ArtAndTextsShownAsTheDensityChangesAreDrawnATexelToAPixel) {
    const auto words = layer->addChild(make<GlimTextRendered>(200, 40, "Hole in one", clips::TextFormat{.size = 30}));
    const clips::TextFormat outlined{.size = 30, .color = 0xFF0000, .outline = 0x0000FF};
    const auto font = GlimFont::buildFont("0123456789", outlined);
    const auto number = layer->addChild(make<GlimText>(font));
    number->setText("1234");
    number->setPosition(0, 60);
    const auto panel = layer->addChild(
        GlimUtils::spriteToGlimElement(clips::Library::create("test_panel"), {"inst_flag", "inst_pole"}));
    panel->setPosition(300, 100);
    const auto badge = layer->addImage(GlimUtils::displayObjectToTexture(clips::Library::create("test_badge")));
    badge->setPosition(400, 100);
    const auto photo = layer->addImage(GlimUtils::anythingToTexture(
        writePicture(), {.width = 64, .height = 32, .transparent = false, .pixelDensity = 2}));
    photo->setPosition(500, 100);
    stepFrames();
    drawFrame();

    struct Shown {
        const char* kind;
        std::function<Ref<GlimTexture>()> texture;
        // A glyph's padding is in pixels: its size is that of a font built at the density.
        bool keepsItsUnits = true;
    };
    const Shown shown[] = {
        {"rendered words", [&] { return words->texture(); }},
        {"a font's glyph", [&] { return font->glyph('3'); }, false},
        {"a clip's part", [&] { return panel->getChildByName("inst_flag").as<GlimImage>()->texture(); }},
        {"a clip drawn whole", [&] { return badge->texture(); }},
        {"a picture file", [&] { return photo->texture(); }},
    };
    std::vector<double> launchedWidths;
    for (const Shown& each : shown) launchedWidths.push_back(each.texture()->width());

    for (const double density : {1.40625, 1.875, 1.0}) {
        growTo(density);
        for (size_t index = 0; index < std::size(shown); ++index) {
            SCOPED_TRACE(fmt::format("{} at density {}", shown[index].kind, density));
            const Ref<GlimTexture> texture = shown[index].texture();
            ASSERT_TRUE(texture);
            const double texelsAcross = texture->region().PixelWidth / (texture->width() * density);
            EXPECT_NEAR(texelsAcross, 1, 0.03) << fmt::format("texelsAcross {:.2f}", texelsAcross);
            if (shown[index].keepsItsUnits) {
                EXPECT_NEAR(texture->width(), launchedWidths[index], 1) << "the size in units";
            }
            const Ref<GlimTextureAtlas> atlas = texture->atlas();
            ASSERT_TRUE(atlas->isUploaded()) << "drawn from its new pixels";
            EXPECT_EQ(atlas->binding()->BaseTexture->width(), atlas->textureSource()->textureWidth());
        }
        const auto builtNow = GlimFont::buildFont("0123456789", outlined);
        const auto setNow = make<GlimText>(builtNow);
        setNow->setText("1234");
        EXPECT_NEAR(font->glyph('3')->width(), builtNow->glyph('3')->width(), 0.01) << density;
        EXPECT_NEAR(number->getWidth(), setNow->getWidth(), 0.01)
            << "the number as a font built now sets it, " << density;
    }
    // The number, set from glyphs drawn again, still shows them.
    const std::vector<uint32_t> pixels = platform::gpu::readPixels();
    int red = 0;
    for (int y = 60; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) red += colorsMatch(pixels[y * 1024 + x], RED, 16) ? 1 : 0;
    }
    EXPECT_GT(red, 200);

    font->dispose();
    growTo(1.5);
    EXPECT_FALSE(font->glyph('3')) << "a font let go of is not drawn again";
}

// The density of now is the one that a drawing follows from the density that it was made at: made sparser than the
// screen, it stays as sparse; made at a fixed density, it is never drawn sparser than that density gives.
TEST_F(DensityRefit, ADrawingFollowsTheScreenFromTheDensityThatItWasMadeAt) {
    const auto halfDense = GlimUtils::displayObjectToTexture(clips::Library::create("test_badge"), 0.5);
    const auto atOne = GlimUtils::anythingToTexture(clips::Library::create("test_badge"));
    for (const auto& texture : {halfDense, atOne}) layer->addImage(texture);
    drawFrame();
    growTo(2);
    EXPECT_EQ(halfDense->region().PixelWidth, 30) << "half the screen's density";
    EXPECT_EQ(atOne->region().PixelWidth, 60);
    growTo(1);
    EXPECT_EQ(halfDense->region().PixelWidth, 15);
    EXPECT_EQ(atOne->region().PixelWidth, 30) << "never below its own density";
}

} // namespace
