// Clips turned into textures, element trees and movies, on a screen of two pixels to the unit.
#include "glimmet/convert/RectanglePacker.h"
#include "glimmet/elements/GlimMovie.h"
#include "platform/clips/Library.h"
#include "platform/clips/Sprite.h"
#include "platform/gpu/Gpu.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

namespace {

// Colours are 0xAARRGGBB and opaque. BLACK is also what the tests expect where nothing has been
// drawn.
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;

// The flag's origin lies inside it: it spans -10 to 30 across and -20 to 20 down, red left of the
// origin and green right of it. An origin that is lost or a mirroring that is ignored therefore
// shows as a wrong colour. In test_lights a part of 3 frames sits in a clip of 7, so the two
// lengths do not divide evenly.
constexpr const char* ART = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <clip id="test_flag">
    <rect x="-10" y="-20" width="10" height="40" fill="#f00"/><rect y="-20" width="30" height="40" fill="#0f0"/>
  </clip>
  <clip id="test_panel">
    <rect width="200" height="100" fill="#00f"/>
    <use name="inst_flag" href="#test_flag" at="50 50"/>
    <use name="inst_mirrored" href="#test_flag" at="150 50" scale="-1 1"/>
    <use name="inst_hidden" href="#test_flag" at="100 50" hidden="1"/>
  </clip>
  <clip id="test_blink" frames="6">
    <rect on="1-3 6" width="20" height="10" fill="#f00"/>
    <rect on="4-5" width="20" height="10" fill="#0f0"/>
  </clip>
  <clip id="test_lights" frames="7">
    <g name="inst_lamp" frames="3">
      <rect on="1" x="-150" width="300" height="10" fill="#f00"/>
      <rect on="2" x="-150" width="300" height="10" fill="#0f0"/>
      <rect on="3" x="-150" width="300" height="10" fill="#00f"/>
    </g>
  </clip>
</svg>)";

// Registers the clips before any test creates one, and sets both the stage's scale and the
// conversion density to 2, so that a converted texel meets one screen pixel.
class ClipConversion : public StageFixture {
protected:
    ClipConversion() {
        clips::Library::addSource("test.svg", ART);
        stage->setScale(2);
        GlimUtils::ScreenPixelDensity = 2;
    }

    // Takes units, not pixels, and draws a new frame first, so a change made just before the call
    // is already in the colour it returns.
    static uint32_t colorAt(int x, int y) {
        drawFrame();
        return pixelAt(2 * x, 2 * y);
    }
};

TEST_F(ClipConversion, ATextureKeepsItsClipsOriginAndSizeAtAnyDensity) {
    const auto dense = GlimUtils::displayObjectToTexture(clips::Library::create("test_flag"));
    const auto plain = GlimUtils::anythingToTexture(clips::Library::create("test_flag"));
    // The flag is 40 units wide: 80 pixels at the screen's density of 2, and 40 from
    // anythingToTexture, which is called here without a density.
    EXPECT_EQ(dense->region().PixelWidth, 80);
    EXPECT_EQ(plain->region().PixelWidth, 40);
    for (const auto& texture : {dense, plain}) {
        EXPECT_EQ(texture->getBounds(), (Rect{-10, -20, 40, 40}));
        layer->removeChildren();
        layer->addImage(texture, 100, 100);
        // Placed by its origin at (100, 100), the flag covers 90 to 130 across and 80 to 120 down.
        // The points lie 2 units inside two opposite corners and 2 units outside the left edge.
        EXPECT_EQ(colorAt(92, 82), RED);
        EXPECT_EQ(colorAt(128, 118), GREEN);
        EXPECT_EQ(colorAt(88, 100), BLACK);
    }
}

TEST_F(ClipConversion, AGlowGetsRoomAndItsFilterStaysAsItWas) {
    const auto clip = clips::Library::create("test_flag");
    const clips::Filters glow{clips::Filter::glow(0xFFFFFF, 1, 8, 8)};
    clip->setFilters(glow);
    const auto texture = GlimUtils::displayObjectToTexture(clip);
    layer->addImage(texture, 100, 100);
    EXPECT_GT(texture->width(), 44);
    // The flag itself ends at 130, so any colour at 132 comes from the glow.
    EXPECT_NE(colorAt(132, 100), BLACK);
    EXPECT_EQ(clip->filters(), glow);
}

TEST_F(ClipConversion, NamedPartsBecomeElementsOfTheirOwn) {
    const auto clip = clips::Library::create("test_panel");
    const auto panel = layer->addChild(
        GlimUtils::spriteToGlimElement(clip, {clip->name(), "inst_flag", "inst_mirrored", "inst_hidden"}));
    // The panel and its named parts share one atlas.
    EXPECT_EQ(GlimTextureAtlas::boundAtlases().size(), 1U);
    EXPECT_FALSE(panel->getChildByName("inst_hidden"));
    EXPECT_EQ(colorAt(45, 50), RED);
    // The mirrored flag has its red on the right of 150 and its green on the left, down to 120.
    EXPECT_EQ(colorAt(155, 50), RED);
    EXPECT_EQ(colorAt(125, 50), GREEN);

    panel->getChildByName("inst_flag")->setY(150);
    // Blue here shows that the flag was left out of the panel's own picture; otherwise a second
    // flag would stay behind when the element moves.
    EXPECT_EQ(colorAt(45, 50), BLUE);
    EXPECT_EQ(colorAt(45, 150), RED);
    // The source clip must come out of the conversion with its parts still shown.
    EXPECT_TRUE(clip->part("inst_flag")->visible());
    // The element's y is the top edge of its picture, not the clip's origin: at 150 the flag, 40
    // high, reaches 190, below the panel's 100.
    EXPECT_EQ(GlimUtils::getAssetDimensions(panel), (Rect{0, 0, 200, 190}));

    GlimUtils::setObjectColor(panel, 0, 0, 0, 0, 255, 0);
    EXPECT_EQ(colorAt(10, 10), GREEN);
}

TEST_F(ClipConversion, WideAndCrowdedPartsLoseDensityButKeepTheirSize) {
    const LogCapture log;
    // At density 2 the panel, 200 units wide, would take 400 pixels. The first pair limits the
    // width to 150, the second the atlas side to 128, and either one brings the picture down to
    // 200 pixels while its bounds stay 200 by 100 units.
    for (const auto& [atlasSide, maxWidth] : {std::pair{1024, 150}, {128, 1024}}) {
        layer->removeChildren();
        const auto panel = layer->addChild(
            GlimUtils::spriteToGlimElement(clips::Library::create("test_panel"), {}, atlasSide, atlasSide, maxWidth));
        const auto image = panel->getChildAt(0).as<GlimImage>();
        EXPECT_EQ(image->texture()->region().PixelWidth, 200);
        EXPECT_EQ(image->getBounds(layer), (Rect{0, 0, 200, 100}));
        EXPECT_EQ(colorAt(198, 98), BLUE);
    }
    // When nothing fits, the result is an element without children and a logged message, not a
    // null.
    EXPECT_EQ(GlimUtils::spriteToGlimElement(clips::Library::create("test_panel"), {}, 8, 8)->numChildren(), 0);
    EXPECT_TRUE(log.contains("no room for texture"));
}

// A sprite that stands in a scaled parent, as what the display list shows stands in the screen's scale, is drawn at its
// own size in units, with its parts where they lie in it: the parent's scale is no part of what is converted.
TEST_F(ClipConversion, ASpriteInAScaledParentIsConvertedAtItsOwnSize) {
    const auto held = clips::Library::create("test_panel");
    const auto parent = make<clips::Sprite>();
    parent->setScale(1.5);
    parent->addChild(held);
    // No names give one picture of everything; the second list splits the flag off. Size and place
    // must agree in both, and a parent's scale that leaked in would make the panel 300 by 150.
    for (const auto& names : {std::vector<std::string>{}, std::vector<std::string>{held->name(), "inst_flag"}}) {
        SCOPED_TRACE(names.size());
        layer->removeChildren();
        const auto panel = layer->addChild(GlimUtils::spriteToGlimElement(held, names));
        EXPECT_EQ(GlimUtils::getAssetDimensions(panel), (Rect{0, 0, 200, 100}));
        EXPECT_EQ(colorAt(198, 98), BLUE);
        EXPECT_EQ(colorAt(45, 50), RED) << "the flag where the panel has it";
    }
}

TEST_F(ClipConversion, NestedClipsLoopThroughAMoviesFrames) {
    // The range may run past the end: 99 is cut to the clip's 7 frames.
    const auto movie = layer->addChild(GlimUtils::clipToGlimMovie(clips::Library::create("test_lights"), 0, 99));
    const auto& frames = movie->movieDef()->Frames;
    ASSERT_EQ(frames.size(), 7U);
    // A frame is 300 units or 600 pixels wide, and a gap of 2 pixels keeps neighbours in the sheet
    // apart, so the second starts at 602.
    EXPECT_EQ(frames[1]->region().SourceX, 602);
    EXPECT_EQ(frames[6]->getBounds(), (Rect{-150, 0, 300, 10}));
    for (int frame = 0; frame < 7; ++frame) {
        movie->gotoAndStop(frame);
        // The nested lamp starts over after its third frame while the movie goes on, so frame 6 is
        // red again (6 % 3 = 0).
        EXPECT_EQ(colorAt(100, 5), (std::array{RED, GREEN, BLUE}[frame % 3])) << frame;
    }
}

// Frames 1 to 3 and 6 of the clip are red, 4 and 5 green: each has a picture of its own in the sheet.
TEST_F(ClipConversion, AHeldPictureDrawsAgainOnlyWhereItsTexelsShowOtherwise) {
    namespace gpu = platform::gpu;
    struct Case {
        const char* what;
        double scale;
        // Of the frames shown after the first, those that change the screen's picture.
        std::vector<int> drawn;
    };
    // Frames count from 0 here, so on whole pixels only the steps to 3 (red to green) and to 5
    // (green to red) change the screen. The return from 5 to 0 is red to red.
    const Case cases[] = {
        {"on whole pixels", 1, {3, 5}},
        {"scaled, where each frame's own texels are filtered", 1.5, {1, 2, 3, 4, 5, 0}},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.what);
        const auto movie = layer->addChild(GlimUtils::clipToGlimMovie(clips::Library::create("test_blink")));
        movie->setPosition(10, 10);
        movie->setScale(shown.scale);
        // Forces the first step to be drawn whole, so that nothing from the previous case is taken
        // as already on the screen.
        gpu::invalidateScreen();
        const std::vector<int> frames{0, 1, 2, 3, 4, 5, 0};
        std::vector<int> drawn;
        for (size_t step = 0; step < frames.size(); ++step) {
            const int frame = frames[step];
            movie->gotoAndStop(frame);
            const int64_t before = gpu::damage().framesDrawn;
            gpu::beginScreenFrame();
            stage->draw();
            gpu::endScreenFrame();
            // The first is drawn whole.
            if (step > 0 && gpu::damage().framesDrawn > before) drawn.push_back(frame);
            const std::vector<uint32_t> byDamage = gpu::readPixels();
            // Draws the same scene again outside a screen frame, as the reference. A region
            // wrongly left undrawn would differ from it.
            stage->draw();
            ASSERT_EQ(byDamage, gpu::readPixels()) << "frame " << frame;
            // In pixels, not units: the movie starts at (20, 20) and is at least 40 by 20, so this
            // point is inside it at both scales.
            EXPECT_EQ(pixelAt(30, 30), frame == 3 || frame == 4 ? GREEN : RED) << frame;
        }
        EXPECT_EQ(drawn, shown.drawn);
        movie->removeFromParent();
    }
}

TEST_F(ClipConversion, AMovieTooLargeForItsSheetKeepsEveryFrameAtALowerDensity) {
    // Three frames of 600 pixels to a row, and room below for only one row.
    const int largest = std::exchange(GlimTextureAtlas::MaxTextureHeight, 40);
    const auto movie = layer->addChild(GlimUtils::clipToGlimMovie(clips::Library::create("test_lights")));
    // Put back before the first assertion, since a failing ASSERT leaves the test and would hand
    // the small limit to later ones.
    GlimTextureAtlas::MaxTextureHeight = largest;
    const auto& frames = movie->movieDef()->Frames;
    ASSERT_EQ(frames.size(), 7U);
    for (int frame = 0; frame < 7; ++frame) {
        EXPECT_EQ(frames[frame]->getBounds(), (Rect{-150, 0, 300, 10})) << frame;
        movie->gotoAndStop(frame);
        // Compared with a tolerance, because a picture of lower density is enlarged when drawn.
        EXPECT_TRUE(colorsMatch(colorAt(100, 5), std::array{RED, GREEN, BLUE}[frame % 3])) << frame;
        // The picture ends at 10; a colour at 12 would have bled in from another frame of the
        // sheet.
        EXPECT_TRUE(colorsMatch(colorAt(100, 12), BLACK)) << frame;
    }
}

TEST_F(ClipConversion, AScreenShotCoversTheScreenAtItsScale) {
    stage->fitVirtualScreen();
    GlimUtils::ScreenPixelDensity = 1;
    layer->addImage(solidTexture(RED, 512, 384));
    const auto shot = GlimUtils::getScreenShotTexture(1, 4);
    // The second argument divides the size: the 1024 by 768 screen becomes 256 by 192.
    EXPECT_EQ(shot->getBounds(), (Rect{0, 0, 256, 192}));
    // With the original gone, what is read below can come only from the shot, enlarged 4 times to
    // cover the screen again.
    layer->removeChildren();
    layer->addImage(shot, 0, 0, 4, 4);
    drawFrame();
    EXPECT_TRUE(colorsMatch(pixelAt(100, 100), RED));
    // OR with BLACK sets the alpha to full, so only the colour channels are compared.
    EXPECT_TRUE(colorsMatch(pixelAt(100, 600) | BLACK, BLACK));
    // The red ends at 512, where enlarging the shot blends it with the black beside it, hence
    // about half red and a wide tolerance.
    EXPECT_TRUE(colorsMatch(pixelAt(512, 100) | BLACK, 0xFF800000, 24));
}

TEST(RectanglePacking, PlacedRectanglesStayInsideAndApart) {
    RectanglePacker packer(256, 256, 2);
    std::vector<Rect> placed;
    for (int index = 0; index < 200; ++index) {
        // Widths run from 5 to 64 and heights from 5 to 49, in the same mixed order on every run.
        const double width = 5 + index * 37 % 60;
        const double height = 5 + index * 53 % 45;
        const auto corner = packer.place(width, height);
        // Together the rectangles have more area than the sheet, so some are refused; a later,
        // smaller one may still fit.
        if (!corner) continue;
        const Rect rect{corner->x, corner->y, width, height};
        EXPECT_EQ(rect.intersection({0, 0, 256, 256}), rect);
        // Grown by 1, a rectangle must still miss the others, which holds only if the packer
        // leaves the gap it was given.
        for (const Rect& other : placed) EXPECT_FALSE(rect.inflated(1, 1).intersects(other));
        placed.push_back(rect);
    }
    // Without this, a packer that refused everything would pass.
    EXPECT_GT(placed.size(), 30U);
}

} // namespace
