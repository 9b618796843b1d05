// What images put on the screen, read back from a real GPU context.
#include "glimmet/GlimProgram.h"
#include "glimmet/elements/GlimImageCollection.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/text/GlimText.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/RenderTextureSource.h"
#include "platform/FrameLoop.h"
#include "platform/clips/Bitmap.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

#include <algorithm>

namespace gpu = platform::gpu;

namespace {

// Colours are written with alpha in the top byte, then red, green and blue.
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;

// A place in pixels of the screen, not in stage units: with the stage scaled by 2, unit 50 is
// pixel 100.
struct Probe {
    int x;
    int y;
    uint32_t color;
};

class ImageDrawing : public StageFixture {
protected:
    // Draws one new frame and reads all the probes from it, so changes made since the last call
    // are in effect. A wrong pixel is reported with its place and the rest are still checked.
    void expectPixels(std::initializer_list<Probe> probes) {
        drawFrame();
        for (const auto& [x, y, color] : probes) EXPECT_TRUE(colorsMatch(pixelAt(x, y), color)) << x << ", " << y;
    }

    // Red, green and blue columns of 20, 60 and 20, with a white band of 10 along the top.
    static Ref<GlimTexture> stripes() {
        const auto bitmap = make<clips::Bitmap>(100, 40, true, GREEN);
        bitmap->fillRect({0, 0, 20, 40}, RED);
        bitmap->fillRect({80, 0, 20, 40}, BLUE);
        // Filled last, so the white runs across all three columns.
        bitmap->fillRect({0, 0, 100, 10}, WHITE);
        return GlimUtils::anythingToTexture(bitmap);
    }
};

TEST_F(ImageDrawing, EveryProgramBuilds) {
    // Counts through the enumeration by value, which works as long as the kinds are consecutive
    // and TintedBlur is the last of them.
    for (int kind = 0; kind <= static_cast<int>(GlimProgram::Kind::TintedBlur); ++kind)
        EXPECT_NO_THROW(GlimProgram::get(static_cast<GlimProgram::Kind>(kind))) << kind;
}

TEST_F(ImageDrawing, FollowsTransformsAndLayerOrder) {
    stage->setScale(2);
    stage->getLayerTop()->addImage(solidTexture(RED), 85, 95);
    // With these flags the image lies centred on 100, 100 and turned clockwise: in pixels it
    // covers x 160 to 240 and y 100 to 300, red end uppermost and white band on the right. The
    // small square of the top layer covers 170 to 190 across and 190 to 210 down, hiding green.
    layer->addImage(stripes(), 100, 100, 1, 1, 90, true, false, true);
    expectPixels({{180, 110, RED},
                  {200, 200, GREEN},
                  {180, 290, BLUE},
                  {230, 200, WHITE},
                  {180, 200, RED},
                  {245, 200, BLACK},
                  {180, 95, BLACK}});
}

// An unscaled image at whole pixels reads each texel whole, and anywhere else it is still smoothed between them.
TEST_F(ImageDrawing, SmoothsWhereverPixelsFallBetweenTexels) {
    struct Case {
        const char* what;
        double x;
        double scale;
        // The first pixel right of where the red column meets the green.
        int pixel;
        bool blends;
    };
    // The pixel named is sampled at its centre. At 100.5 that falls exactly between the last red
    // and the first green texel, half of each. Scaled by 2, the centre 140.5 lies 20.25 texels in,
    // a quarter red and three quarters green, or about 0x40 and 0xBF, within the bounds tested
    // below.
    const Case cases[] = {{"at whole pixels", 100, 1, 120, false},
                          {"half a pixel along", 100.5, 1, 120, true},
                          {"scaled", 100, 2, 140, true}};
    for (const auto& [what, x, scale, pixel, blends] : cases) {
        layer->removeChildren();
        layer->addImage(stripes(), x, 100, scale, scale);
        drawFrame();
        // Row 130 lies below the white band at both scales, which ends at 110 or 120, so only the
        // two columns can mix here.
        const uint32_t edge = pixelAt(pixel, 130);
        const auto red = static_cast<int>(edge >> 16 & 0xFF);
        const auto green = static_cast<int>(edge >> 8 & 0xFF);
        if (blends) {
            EXPECT_TRUE(red > 0x30 && red < 0xD0 && green > 0x30 && green < 0xD0) << what << std::hex << edge;
        } else {
            EXPECT_EQ(edge, GREEN) << what;
            EXPECT_EQ(pixelAt(pixel - 1, 130), RED) << what;
        }
    }
}

TEST_F(ImageDrawing, TintsAndBlends) {
    struct Case {
        const char* what;
        uint32_t texel;
        std::function<void(GlimImage&)> change;
        uint32_t expected;
    };
    // Expected values are worked out over the grey 0x40 beneath. Half-clear red gives 0x80 + 0x20
    // = 0xA0 in red and 0x20 elsewhere; two alphas of 0.5 make 0.25, so white gives 0x40 + 0x30 =
    // 0x70. An added colour is limited by the texel's own alpha, so a clear texel stays clear.
    const Case cases[] = {
        {"half-clear texel", 0x80FF0000, [](GlimImage&) {}, 0xFFA02020},
        {"alpha down the tree", WHITE, [](GlimImage& i) { i.setAlpha(0.5), i.parent()->setAlpha(0.5); }, 0xFF707070},
        {"multiply", 0xFFFF8040, [](GlimImage& i) { i.setTintMult(0x80FF00); }, 0xFF808000},
        {"add", 0xFF400000, [](GlimImage& i) { i.setTintAdd(0x4000FF); }, 0xFF8000FF},
        {"add to a clear texel", 0x00000000, [](GlimImage& i) { i.setTintAdd(0xFFFFFF); }, 0xFF404040},
        {"both, faded", WHITE,
         [](GlimImage& i) {
             // Four factors, for red, green, blue and alpha, then three amounts to add. White
             // becomes yellow at half strength: 0x80 + 0x20 in red and green, 0x20 in blue.
             i.setColorTransform({1, 0, 0, 0.5, 0, 255, 0});
         },
         0xFFA0A020},
        {"additive", 0xFF800000, [](GlimImage& i) { i.DestinationBlend = BlendFactor::One; }, 0xFFC04040},
        {"multiplying", 0xFF80FF00, [](GlimImage& i) { i.SourceBlend = BlendFactor::DestinationColor; }, 0xFF204000},
    };
    stage->getLayerBase()->addImage(solidTexture(0xFF404040));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        layer->removeChildren();
        // The image gets a container of its own, so a case that fades the parent leaves nothing
        // behind on the layer for the next one.
        each.change(*layer->addChild(make<GlimElementContainer>())->addImage(solidTexture(each.texel)));
        expectPixels({{5, 5, each.expected}});
    }
}

TEST_F(ImageDrawing, AMaskPassesOnlyItsOwnPartOfItsAtlas) {
    stage->setScale(2);
    const auto bitmap = make<clips::Bitmap>(40, 40, true, WHITE);
    bitmap->fillRect({10, 20, 20, 10}, 0x80FFFFFF);
    // The region is the middle of a sheet that is white all around it, so a mask that read past
    // its region would let red through at the outer probes. In pixels it covers 60 to 100 across
    // and 80 to 120 down, and from 100 down it is half clear.
    const auto mask =
        layer->addImage(GlimUtils::anythingToTextureAtlas(bitmap)->addTexture("m", 10, 10, 20, 20), 30, 40);
    // A mask still works while it is not drawn itself.
    mask->setVisible(false);
    layer->addImage(solidTexture(RED, 100, 100))->setMask(mask);
    expectPixels({{60, 80, RED},
                  {99, 85, RED},
                  {80, 110, 0xFF800000},
                  {59, 85, BLACK},
                  {100, 85, BLACK},
                  {80, 79, BLACK},
                  {80, 120, BLACK}});
    // Once the mask has left the stage, the masked image shows nothing where it showed before,
    // rather than appearing whole.
    mask->removeFromParent();
    expectPixels({{80, 85, BLACK}});
}

TEST_F(ImageDrawing, SlicesKeepTheirEndsWhileTheCentreStretches) {
    const auto texture = stripes();
    // The centre is 60 by 30 from 20, 10 and reaches the bottom of the texture, so there are ends
    // on the left, the right and the top, but none below.
    texture->atlas()->sliceTexture("default", {20, 10, 60, 30});
    const auto image = layer->addImage(texture, 0, 0, 2, 3);
    EXPECT_DOUBLE_EQ(image->scaleX(), 2);
    // At 200 by 120 the red and blue ends are still 20 wide and the white band 10 high; the green
    // centre takes up all the rest.
    expectPixels({{18, 110, RED},
                  {24, 110, GREEN},
                  {176, 110, GREEN},
                  {182, 110, BLUE},
                  {201, 110, BLACK},
                  {100, 8, WHITE},
                  {100, 14, GREEN},
                  {100, 121, BLACK}});
    // That is 30 wide, less than the two ends of 20 together. The ends are then squeezed to 15
    // each and no centre is left, and scaleX reports their scale, 30 / 40 = 0.75.
    image->setScaleX(0.3);
    EXPECT_DOUBLE_EQ(image->scaleX(), 0.75);
    expectPixels({{13, 50, RED}, {17, 50, BLUE}, {31, 50, BLACK}});
}

TEST_F(ImageDrawing, AReflectingTextureMirrorsItsRightHalfAlsoWhenSliced) {
    // The region starts below the white band and ends in the middle of the green: 20 of red, then
    // 30 of green. Mirrored, it becomes 100 wide with red at both ends.
    const auto half = stripes()->atlas()->addTexture("half", 0, 10, 50, 30);
    half->setReflect(true);
    layer->addImage(half);
    // The centre is given in the width of the mirrored whole, 30 to 70 of 100. Drawn 200 wide, the
    // right end begins at 170 with 10 of green and then 20 of red.
    half->atlas()->sliceTexture("half", {30, 0, 40, 30});
    layer->addImage(half, 0, 100, 2);
    expectPixels({{5, 5, RED}, {50, 5, GREEN}, {95, 5, RED}, {101, 5, BLACK}});
    expectPixels({{15, 105, RED}, {100, 105, GREEN}, {175, 105, GREEN}, {185, 105, RED}, {201, 105, BLACK}});
}

TEST_F(ImageDrawing, AShadowFollowsItsImageExceptOnWeakDevices) {
    layer->addImage(solidTexture(WHITE, 100, 100));
    const auto image = layer->addImage(solidTexture(RED));
    image->addDropShadow();
    // Moved and scaled after the shadow was added, so the shadow has to follow. The image now
    // covers 20 to 40; at 45, 45 the shadow darkens the white by half, and at 45, 25 it does not
    // reach, as it is shifted down as well as right.
    image->setPosition(20, 20);
    image->setScale(2);
    expectPixels({{35, 35, RED}, {45, 45, 0xFF808080}, {45, 25, WHITE}});
    stage->LowEndDevice = true;
    expectPixels({{45, 45, WHITE}});
}

TEST_F(ImageDrawing, NestedClipsIntersectAndTheOuterOneReturns) {
    stage->setScale(2);
    const auto outer = layer->addChild(make<GlimElementContainer>());
    outer->setScissorRect(Rect{10, 10, 40, 40});
    const auto inner = outer->addChild(make<GlimElementContainer>());
    // What remains of both clips is 30 to 50 across and 10 to 20 down, or 60 to 100 and 20 to 40
    // in pixels.
    inner->setScissorRect(Rect{30, 0, 100, 20});
    inner->addImage(solidTexture(RED, 200, 200));
    // Added after the inner container, so it is drawn when the outer clip has to be back in force:
    // green ends at pixel 100, not at 40. The blue square after it is clipped by neither.
    outer->addImage(solidTexture(GREEN, 200, 200), 0, 40);
    layer->addImage(solidTexture(BLUE), 100, 100);
    expectPixels({{60, 20, RED},
                  {99, 39, RED},
                  {59, 30, BLACK},
                  {100, 30, BLACK},
                  {70, 19, BLACK},
                  {70, 40, BLACK},
                  {20, 99, GREEN},
                  {20, 100, BLACK},
                  {205, 205, BLUE}});
    // Now the two clips do not meet. An empty intersection must let nothing through, instead of
    // counting as no clip.
    inner->setScissorRect(Rect{60, 0, 100, 100});
    expectPixels({{70, 30, BLACK}, {130, 30, BLACK}});
}

TEST_F(ImageDrawing, ARenderTextureComesOutTheRightWayUp) {
    const auto source = make<RenderTextureSource>(100, 40);
    layer->addImage(GlimTexture::fromAtlas(make<GlimTextureAtlas>(source)));
    const auto model = layer->addImage(stripes());
    // The matrix maps 0 to 100 across onto -1 to 1, and 0 to 40 down onto 1 to -1, so the top of
    // the model is the top of clip space.
    source->render(*model, {2.0 / 100, 0, 0, -2.0 / 40, -1, 1});
    // Taken away so that the probes can see only the texture, not the model it was made from.
    model->removeFromParent();
    expectPixels({{50, 5, WHITE}, {5, 35, RED}, {95, 35, BLUE}});
}

TEST_F(ImageDrawing, TheSamePixelsReturnAfterALostContextAndAfterClearing) {
    const auto mask = layer->addImage(solidTexture(0x80FFFFFF, 50, 50), 20, 20);
    layer->addImage(stripes(), 10, 10, 1, 1, 30)->setMask(mask);
    stage->getLayerTop()->addImage(stripes(), 40, 30)->addDropShadow();
    const auto picture = [] {
        drawFrame();
        return gpu::readPixels();
    };
    const auto before = picture();
    std::vector<bool> overlay;
    // Records the calls: the overlay is hidden once at the loss and shown once when the layers
    // return.
    stage->SetOverlayVisible = [&](bool visible) { overlay.push_back(visible); };

    stage->disposeContext();
    // The layers return between 0.45 and 0.6 seconds after the loss, so the picture must still
    // differ here and be whole again after the next step.
    advanceSeconds(0.45);
    EXPECT_FALSE(picture() == before);
    advanceSeconds(0.15);
    EXPECT_TRUE(picture() == before);
    EXPECT_EQ(overlay, (std::vector{false, true}));

    // The second loss comes just before the layers are due back.
    stage->disposeContext();
    advanceSeconds(0.3);
    stage->disposeContext();
    advanceSeconds(1);
    EXPECT_TRUE(picture() == before);

    // Clearing twice needs only one restoreStage, so the calls are not counted against each other.
    // In between, the GPU holds no textures at all.
    stage->clearStage();
    stage->clearStage();
    EXPECT_EQ(gpu::statistics().textures, 0);
    stage->restoreStage();
    EXPECT_TRUE(picture() == before);
}

TEST_F(ImageDrawing, EveryKindOfElementLooksTheSameAfterALostContext) {
    const auto window = layer->addChild(make<GlimElementContainer>());
    window->setScissorRect(Rect{0, 0, 300, 90});
    const auto sliced = GlimUtils::anythingToTexture(make<clips::Bitmap>(30, 30, true, 0xC0FF8000));
    sliced->atlas()->sliceTexture("default", {10, 10, 10, 10});
    window->addImage(sliced, 5, 5, 4, 2);
    // Taller than the window, so the clip has something to cut off at 90.
    window->addChild(make<GlimRect>(60, 200, 0x800000FF))->setPosition(100, 10);

    const auto glyphs = solidTexture(WHITE, 20, 10);
    const auto font = make<GlimFont>(2);
    font->addCharacter('1', glyphs->atlas()->addTexture("1", 0, 0, 10, 10));
    // Less tall than the other glyph, so the two can be told apart on the screen.
    font->addCharacter('2', glyphs->atlas()->addTexture("2", 10, 0, 10, 4));
    const auto text = layer->addChild(make<GlimText>(font));
    text->setText("1221\n2");
    text->setPosition(320, 10);
    text->setTintMult(0x00FF00);

    clips::TextFormat format;
    format.size = 24;
    format.color = 0xFFFF00;
    layer->addChild(make<GlimTextRendered>(200, 40, "Birdie", format))->setPosition(400, 10);
    layer->addChild(make<GlimMovie>(make<GlimMovieDef>(std::vector{solidTexture(RED), solidTexture(BLUE)}, 10)))
        ->setPosition(620, 10);
    const auto cells = stripes();
    const auto collection = layer->addChild(make<GlimImageCollection>(cells->atlas()));
    for (int index = 0; index < 3; ++index) collection->addImage(cells, 20 + 110 * index, 120, 1, 1, 10.0 * index);

    const auto picture = [] {
        drawFrame();
        return gpu::readPixels();
    };
    const auto before = picture();
    // Two blank pictures would be equal as well, so there must be some background and more than
    // 10000 pixels that are not black.
    ASSERT_GT(std::ranges::count(before, BLACK), 0);
    ASSERT_LT(std::ranges::count(before, BLACK), std::ssize(before) - 10000);
    stage->disposeContext();
    advanceSeconds(1);
    EXPECT_TRUE(picture() == before);
}

} // namespace

// A picture of a screen that was covered everywhere, such as a dialog's backdrop, hides the scene beneath it: that
// scene is left out, and the pixels are the same as with it.
class HiddenScene : public ImageDrawing {
protected:
    HiddenScene() {
        // Fills the screen, so the picture taken below has no clear pixel.
        stage->getLayerBase()->addImage(solidTexture(RED, 1024, 768));
        stage->getLayerBase()->addImage(stripes(), 30, 40);
        layer->addImage(stripes(), 500, 300);
        // Taken before the cover and the stripes in front are added, so it holds only the scene
        // beneath. It is a quarter of the screen's size, hence the scale of 4 to cover it again.
        cover = make<GlimImage>(GlimUtils::getScreenShotTexture(1, 4));
        cover->setScale(4);
        cover->TintMultRed = cover->TintMultGreen = cover->TintMultBlue = 0.6;
        layer->addChild(cover);
        stage->getLayerTop()->addImage(stripes(), 200, 100);
    }

    // The draw calls of a frame, and its pixels.
    std::pair<int64_t, std::vector<uint32_t>> frame() {
        // The statistics keep counting from frame to frame, so a frame's cost is the difference.
        const int64_t before = gpu::statistics().drawCalls;
        drawFrame();
        return {gpu::statistics().drawCalls - before, gpu::readPixels()};
    }

    Ref<GlimImage> cover;
};

TEST_F(HiddenScene, AnOpaqueCoverDrawsOnlyWhatLiesInFront) {
    // Must come before checkOpaque: as long as the cover is not known to be opaque, the scene
    // beneath it is drawn, which gives the full picture to compare with.
    const auto [everything, pixels] = frame();
    ASSERT_TRUE(cover->checkOpaque());
    const auto [inFront, samePixels] = frame();
    // The cover itself and the stripes of the top layer.
    EXPECT_EQ(inFront, 2);
    EXPECT_LT(inFront, everything);
    EXPECT_TRUE(samePixels == pixels);
    // A picture taken afterwards still shows the whole scene.
    cover->removeFromParent();
    const auto picture = make<GlimImage>(GlimUtils::getScreenShotTexture(0, 1));
    layer->addChild(picture);
    drawFrame();
    EXPECT_TRUE(colorsMatch(pixelAt(35, 45), WHITE));
}

TEST_F(HiddenScene, WhatShowsThroughIsDrawn) {
    ASSERT_TRUE(cover->checkOpaque());
    const int64_t inFront = frame().first;
    // Starts from a cover known to be opaque, and makes one change at a time that lets the scene
    // show or leaves the opacity in doubt. The last case has to stay last: the steps that undo the
    // others do not bring back what was known of the texture.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"fading", [&] { cover->setAlpha(0.99); }},
        {"short of the right edge", [&] { cover->setX(-1); }},
        {"turned", [&] { cover->setRotation(1); }},
        {"in a fading layer", [&] { layer->setAlpha(0.5); }},
        {"clipped",
         [&] {
             layer->setScissorRect(Rect{0, 0, 500, 500});
         }},
        {"blended otherwise", [&] { cover->SourceBlend = BlendFactor::DestinationColor; }},
        {"given back to the GPU and bound anew",
         [&] {
             cover->texture()->atlas()->dispose();
             cover->texture()->atlas()->bind(stage.get());
         }},
    };
    for (const auto& [name, change] : cases) {
        change();
        EXPECT_GT(frame().first, inFront) << name;
        cover->setAlpha(1);
        cover->setX(0);
        cover->setRotation(0);
        cover->SourceBlend.reset();
        layer->setAlpha(1);
        layer->setScissorRect(std::nullopt);
    }
}

TEST_F(HiddenScene, APictureWithAnyClearPixelHidesNothing) {
    // Out of the way first, or the new picture would be a picture of the cover, which fills the
    // screen.
    cover->removeFromParent();
    // The first child is the red sheet. Moved 10 to the right, it leaves a strip at the left edge
    // where nothing is drawn.
    stage->getLayerBase()->getChildAt(0)->setX(10);
    const auto picture = make<GlimImage>(GlimUtils::getScreenShotTexture(1, 4));
    EXPECT_FALSE(picture->checkOpaque());
    // An image that is no render target is never read back.
    EXPECT_FALSE(make<GlimImage>(solidTexture(WHITE, 1024, 768))->checkOpaque());
}

// An opaque picture leaves out of the screen's frame what lies wholly beneath it where it shows, its container's clip
// included; the frame drawn so is checked against the whole one.
class PaintedOver : public ImageDrawing {
protected:
    // The setting is global, so the destructor turns it off again for the tests that follow.
    // Differences it finds are expected in the log, which is why the tests end by looking for
    // errors there.
    PaintedOver() { gpu::setDamageCheck(true); }
    ~PaintedOver() override { gpu::setDamageCheck(false); }

    // Stripes at 150, 150 beneath an opaque picture that fills a clip of 100, 100 to 400, 300.
    void build() {
        // Empties the layers first, so that it can be called again for a fresh scene within one
        // test.
        for (const auto& each : {stage->getLayerBase(), layer, stage->getLayerTop()}) each->removeChildren();
        beneath = stage->getLayerBase()->addImage(stripes(), 150, 150);
        clipped = layer->addChild(make<GlimElementContainer>());
        clipped->setScissorRect(Rect{100, 100, 300, 200});
        cover = clipped->addImage(solidTexture(BLUE, 600, 500), 50, 50);
    }

    // The draw calls left out of a frame.
    int64_t hiddenInFrame() {
        const int64_t before = gpu::damage().hidden;
        drawFrame();
        return gpu::damage().hidden - before;
    }

    LogCapture log;
    Ref<GlimImage> beneath;
    Ref<GlimElementContainer> clipped;
    Ref<GlimImage> cover;
};

TEST_F(PaintedOver, WhatLiesWhollyBeneathIsNeitherDrawnNorDamaged) {
    build();
    EXPECT_EQ(hiddenInFrame(), 1);
    EXPECT_TRUE(colorsMatch(pixelAt(160, 160), BLUE));
    // Inside the picture but outside its clip, so nothing is painted here.
    EXPECT_TRUE(colorsMatch(pixelAt(60, 60), BLACK));
    // Moved beneath the picture, the stripes change nothing that shows.
    beneath->setX(200);
    // Returns false when nothing on the screen has to be drawn again.
    EXPECT_FALSE(platform::FrameLoop::draw());
    EXPECT_TRUE(log.lines(Log::Level::Error).empty());
}

TEST_F(PaintedOver, WhatShowsAroundOrThroughIsDrawn) {
    // The functions read the members when they are called, so they act on the scene build has just
    // made. The stripes then cover 150 to 250 across and 150 to 190 down, within the clip, until a
    // case moves them.
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"past the picture's right edge", [&] { beneath->setX(350); }},
        {"under the picture but above the clip", [&] { beneath->setY(80); }},
        {"a picture with clear pixels", [&] { cover->setTexture(solidTexture(0x80FF0000, 600, 500)); }},
        {"a fading picture", [&] { cover->setAlpha(0.99); }},
        {"in a fading container", [&] { clipped->setAlpha(0.5); }},
        {"turned", [&] { cover->setRotation(1); }},
        {"blended otherwise", [&] { cover->SourceBlend = BlendFactor::DestinationColor; }},
        {"drawn in front of it", [&] { stage->getLayerTop()->addChild(beneath); }},
    };
    for (const auto& [name, change] : cases) {
        build();
        change();
        EXPECT_EQ(hiddenInFrame(), 0) << name;
    }
    EXPECT_TRUE(log.lines(Log::Level::Error).empty());
}

// A picture with a clear rim, as a bar or a sign has, paints over what lies beneath its opaque heart: what lies wholly
// there is left out, a change there damages nothing, and a change across its edge only what lies outside the heart.
TEST_F(PaintedOver, APictureWithAClearRimHidesWhatLiesBeneathItsHeart) {
    build();
    clipped->setScissorRect(std::nullopt);
    const auto rimmed = make<clips::Bitmap>(400, 300, true, 0);
    // Placed at 100, 100, the opaque part covers 140 to 460 across and 140 to 360 down. The
    // stripes lie wholly within it, and 120, 120 is on the clear rim.
    rimmed->fillRect({40, 40, 320, 220}, BLUE);
    cover->setTexture(GlimUtils::anythingToTexture(rimmed));
    cover->setPosition({100, 100});
    EXPECT_EQ(hiddenInFrame(), 1);
    EXPECT_TRUE(colorsMatch(pixelAt(160, 160), BLUE));
    EXPECT_TRUE(colorsMatch(pixelAt(120, 120), BLACK));

    beneath->setX(200);
    EXPECT_FALSE(platform::FrameLoop::draw());
    // Half out past the heart's right edge at 460: the half within the heart, where it lay before too, is not drawn.
    beneath->setX(410);
    const int64_t before = gpu::damage().pixels;
    drawFrame();
    EXPECT_GT(gpu::damage().pixels - before, 0);
    // The stripes now span 410 to 510, and 50 by 40 of them lie past the edge. The bound leaves a
    // little room for rounding but is well below the 100 by 40 of the whole image.
    EXPECT_LT(gpu::damage().pixels - before, 60 * 42);
    EXPECT_TRUE(colorsMatch(pixelAt(470, 160), GREEN));
    // In front of it, all of a change shows.
    stage->getLayerTop()->addChild(beneath);
    beneath->setX(200);
    drawFrame();
    beneath->setX(250);
    drawFrame();
    // The new place shows the red end, and the old one shows the picture again, so both were
    // redrawn.
    EXPECT_TRUE(colorsMatch(pixelAt(255, 160), RED));
    EXPECT_TRUE(colorsMatch(pixelAt(205, 160), BLUE));
    EXPECT_TRUE(log.lines(Log::Level::Error).empty());
}

// A picture of the screen, as a dialog's backdrop takes it, is blurred across the same stretch of the screen whatever
// its density.
template <int HEIGHT>
class BlurredScreenShot : public StageFixture {
protected:
    BlurredScreenShot()
        : StageFixture(HEIGHT * 4 / 3, HEIGHT) {}

    // How white the picture of a white left half is, at each distance from its edge in virtual units, compared with
    // what a screen of the virtual height shows.
    void expectTheSameSpread() {
        const auto half = stage->getLayerBase()->addImage(solidTexture(WHITE, 512, 768));
        const auto picture = make<GlimImage>(GlimUtils::getScreenShotTexture(1, 4));
        // Removed once the picture is taken, so that whatever white is on the screen comes from
        // the picture.
        half->removeFromParent();
        picture->setScale(4);
        layer->addChild(picture);
        drawFrame();
        // Pixels in a virtual unit, 1 or 2 here. A distance of -24 is read at pixel 488 on the
        // smaller screen and at 976 on the larger.
        const double density = HEIGHT / GlimStage::VIRTUAL_HEIGHT;
        const std::pair<int, int> expected[] = {{-24, 255}, {-16, 252}, {-8, 213}, {0, 121}, {8, 35}, {16, 2}, {24, 0}};
        for (const auto& [distance, whiteness] : expected) {
            const uint32_t pixel = pixelAt(static_cast<int>((512 + distance) * density), HEIGHT / 2);
            // Everything is grey, so the blue byte alone tells how white a pixel is.
            EXPECT_NEAR(static_cast<int>(pixel & 0xFF), whiteness, 8) << distance;
        }
    }
};

using BlurredScreenShotAt768 = BlurredScreenShot<768>;
using BlurredScreenShotAt1536 = BlurredScreenShot<1536>;

TEST_F(BlurredScreenShotAt768, SpreadsAcrossTheEdge) {
    expectTheSameSpread();
}

// The expected values are the same table as for 768. A blur measured in pixels of the screen would
// spread half as far here and miss them.
TEST_F(BlurredScreenShotAt1536, SpreadsAsFarAsOnAScreenOfHalfItsDensity) {
    expectTheSameSpread();
}
