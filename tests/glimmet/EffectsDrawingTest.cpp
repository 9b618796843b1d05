// Rectangles, movies, particles and blurs, judged by the pixels that they leave on the screen.
#include "glimmet/GlimStage.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "glimmet/elements/GlimRect.h"
#include "glimmet/filters/BlurFilter.h"
#include "glimmet/particle/GlimEmitter.h"
#include "glimmet/texture/BitmapTextureSource.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/RenderTextureSource.h"
#include "platform/clips/Bitmap.h"
#include "platform/gpu/Gpu.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>

namespace {

// The colours carry no alpha: solid() adds it, and IsColor and colorAt() leave it out. WHITE and
// BLUE also serve below as masks, for all three channels and for the lowest one.
constexpr uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;
constexpr int SIDE = 128;

// Compares channel by channel and lets each differ by up to 3, so 0xFF7F82 passes for 0xFF8080.
// The top byte is not compared, so a wrong alpha would go unnoticed.
MATCHER_P(IsColor, color, fmt::format("is close to {:06X}", color)) {
    *result_listener << fmt::format("{:06X}", arg);
    const auto close = [&](int shift) { return std::abs(int(arg >> shift & 0xFF) - int(color >> shift & 0xFF)) <= 3; };
    return close(0) && close(8) && close(16);
}

Ref<GlimTexture> solid(uint32_t color) {
    return solidTexture(0xFF000000 | color, 8, 8);
}

// One white particle, 8 wide, that lives for a second and stays where it is born.
Ref<GlimEmitterConfig> oneParticle() {
    // The start and end values are set equal, so size and colour hold still through the life
    // unless a test sets one of them apart. Tests change the returned config freely, as each call
    // makes a new one.
    const auto config = make<GlimEmitterConfig>();
    config->mMaxNumParticles = 1;
    config->mLifespan = 1;
    config->mStartSize = config->mEndSize = 8;
    config->mStartColor = config->mEndColor = {1, 1, 1, 1};
    config->mDefaultTexture = solid(WHITE);
    return config;
}

// Holds one stage on a square screen of SIDE pixels. The constructor waits until the stage has its
// context, so a test body can draw and bind textures at once.
class EffectsDrawing : public GpuFixture {
protected:
    EffectsDrawing()
        : GpuFixture(SIDE, SIDE) {
        TimeMan::init(30);
        runUntil([&] { return stage->hasContext(); });
    }
    // This body runs before the members go, so the elements leave the layer while the stage and
    // the base fixture still exist.
    ~EffectsDrawing() override { layer->removeChildren(); }

    // The position is set before the element joins the layer. The element comes back as its own
    // type, so a call can be chained to it, as in show(movie)->setAlpha(0.5).
    template <class T>
    Ref<T> show(Ref<T> element, double x = 0, double y = 0) {
        element->setPosition(x, y);
        return layer->addChild(element);
    }

    // Thirty to the second.
    static void step(int count) {
        // The steps are made here by hand and not by a clock, so 15 of them are exactly half a
        // second. The count matches the rate given to TimeMan::init() in the constructor.
        for (int i = 0; i < count; ++i) TimeMan::frameUpdate();
    }

    // Draws the stage anew at each call, so a change to an element or a config shows without a
    // step. Time does not move here.
    uint32_t colorAt(int x, int y) {
        stage->draw();
        return pixelAt(x, y) & WHITE;
    }

    // Draws a frame by its damage, then once more straight to the screen: the pixels redrawn, or -1 where the two
    // pictures differ.
    int64_t frameByDamage() {
        // The counter of damaged pixels keeps growing, so the share of one frame is the difference
        // of two readings. Both the second reading and the copy of the pixels come before the
        // second draw, which paints over the first picture and must not be counted.
        const int64_t pixels = platform::gpu::damage().pixels;
        platform::gpu::beginScreenFrame();
        stage->draw();
        platform::gpu::endScreenFrame();
        const int64_t redrawn = platform::gpu::damage().pixels - pixels;
        const std::vector<uint32_t> byDamage = platform::gpu::readPixels();
        stage->draw();
        return byDamage == platform::gpu::readPixels() ? redrawn : -1;
    }

    // Replaces the scene by its own blurred picture.
    void blurStage(double blurX, double blurY, int reduction = 1) {
        // The stage is rendered into the texture first and emptied only afterwards, since it is
        // what the blur reads. With a reduction of 4 the picture is 32 pixels wide, and the scale
        // of 4 brings it back to 128.
        const auto source = make<RenderTextureSource>(SIDE / reduction, SIDE / reduction);
        const auto texture = GlimTexture::fromAtlas(make<GlimTextureAtlas>(source));
        texture->atlas()->bind();
        BlurFilter(blurX, blurY).render(*stage, stage->viewport(), *source);
        layer->removeChildren();
        show(make<GlimImage>(texture))->setScale(reduction);
    }

    // The stage must be declared above the layer, because members are initialised in this order
    // and the layer is taken from the stage.
    Ref<GlimStage> stage = make<GlimStage>();
    Ref<GlimElementContainer> layer = stage->getLayerBase();
};

} // namespace

TEST_F(EffectsDrawing, ARectangleBlendsByItsAlphaAndTakesTapsEvenWhenClear) {
    show(make<GlimRect>(40, 20, WHITE));
    const auto shade = show(make<GlimRect>(20, 10, RED), 10, 0);
    // Half of red over white leaves the red channel at 255 and brings the other two to about 128,
    // hence 0xFF8080. The shade covers rows 0 to 9, so row 10 shows plain white.
    shade->setAlpha(0.5);
    EXPECT_THAT(colorAt(15, 5), IsColor(0xFF8080));
    EXPECT_THAT(colorAt(15, 10), IsColor(WHITE));
    shade->setAlpha(0);
    EXPECT_THAT(colorAt(15, 5), IsColor(WHITE));
    // At alpha 0 the shade is still hit at its top left corner. It spans x from 10 up to but not
    // including 30, so the point at 30 falls outside it.
    EXPECT_EQ(layer->hitTest(10, 0), shade);
    EXPECT_NE(layer->hitTest(30, 0), shade);
}

TEST_F(EffectsDrawing, ARectangleGivesItsBoundsInAnotherSpace) {
    const auto parent = show(make<GlimElementContainer>(), 10, 20);
    parent->setScale(2);
    const auto rect = parent->addChild(make<GlimRect>(100, 50, RED));
    // Turned by 90 degrees about its corner, the rectangle covers x from -50 to 0 and y from 0 to
    // 100. The parent doubles that and moves it by 10, 20, which gives x from -90 to 10 and y from
    // 20 to 220.
    rect->setRotation(90);
    const auto near = [](double value) { return testing::DoubleNear(value, 1e-9); };
    EXPECT_THAT(rect->getBounds(layer), testing::FieldsAre(near(-90), near(20), near(100), near(200)));
}

TEST_F(EffectsDrawing, AMovieStepsAtItsOwnRateOnlyWhileOnStage) {
    const auto movie =
        show(make<GlimMovie>(make<GlimMovieDef>(std::vector{solid(RED), solid(GREEN), solid(BLUE)}, 10)));
    // At 10 frames a second and 30 steps a second each picture lasts three steps. The fourth
    // colour is red again, as the movie goes round.
    for (const uint32_t color : {RED, GREEN, BLUE, RED}) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            EXPECT_THAT(colorAt(4, 4), IsColor(color));
            step(1);
        }
    }
    // Twelve steps have brought the movie to green. The four steps off stage do not count: had
    // they done so, it would show blue when it returns. Green at half alpha over black is
    // 0x008000.
    movie->removeFromParent();
    step(4);
    show(movie)->setAlpha(0.5);
    EXPECT_THAT(colorAt(4, 4), IsColor(0x008000));
}

TEST_F(EffectsDrawing, AOneShotMovieCompletesOnceAndOnlyARealtimeOnePlaysWhilePaused) {
    // The last argument makes the movie stop at its end instead of going round. At 30 frames a
    // second it needs one step for each frame, so five steps would show a second completion if
    // there were one.
    const auto def = make<GlimMovieDef>(std::vector{solid(RED), solid(GREEN)}, 30, false);
    const auto frozen = show(make<GlimMovie>(def));
    const auto realtime = show(make<GlimMovie>(def, true, true));
    std::string calls;
    realtime->keep(realtime->addEventListener(GlimMovie::COMPLETE, [&] { calls += "event "; }));
    // The string records both how often and in what order the two are called: the event's listener
    // comes first, then the callback, once each.
    realtime->play([&] { calls += "callback"; });
    TimeMan::pause();
    step(5);
    EXPECT_EQ(calls, "event callback");
    EXPECT_EQ(realtime->getCurrentFrame(), 1);
    EXPECT_EQ(frozen->getCurrentFrame(), 0);
}

TEST_F(EffectsDrawing, AGravityParticleFliesFallsAndChangesColourThenIsBornAgain) {
    const auto config = oneParticle();
    config->mSpeed = 80;
    config->mGravityY = 400;
    config->mEndColor = {1, 0, 0, 1};
    const auto emitter = show(make<GlimEmitter>(config), 20, 20);
    EXPECT_THAT(colorAt(20, 20), IsColor(BLACK));
    emitter->start();
    // Half a second at speed 80 carries the particle 40 to the right, and gravity pulls it down by
    // 400 * 0.5 * 0.5 / 2 = 50, so from 20, 20 it comes to 60, 70. Half its life is over, so its
    // colour is midway from white to red.
    step(15);
    EXPECT_THAT(colorAt(60, 70), IsColor(0xFF8080));
    EXPECT_THAT(colorAt(20, 20), IsColor(BLACK));
    // The emitter follows changes to its config while it runs. Thirty steps are one whole life, so
    // the particle is again half a second old, now in its second life, and without gravity it
    // stays at the height of its birth.
    config->mGravityY = 0;
    step(30);
    EXPECT_THAT(colorAt(60, 20), IsColor(0xFF8080));
}

TEST_F(EffectsDrawing, ARadialParticleSpiralsInOnWhatItFollowsAndHidesInsideTheSmallestRadius) {
    const auto config = oneParticle();
    config->mEmitterType = GlimEmitterConfig::EMITTER_TYPE_RADIAL;
    config->mMaxRadius = 60;
    config->mRotatePerSecond = std::numbers::pi;
    const auto emitter = show(make<GlimEmitter>(config));
    emitter->follow(show(make<GlimElement>(), 64, 80));
    emitter->start();
    // After half its life the radius has shrunk from 60 to 30, and the half turn a second has made
    // a quarter turn. That puts the particle 30 above the followed element, at 64, 50.
    step(15);
    EXPECT_THAT(colorAt(64, 50), IsColor(WHITE));
    // One more than the particle's present radius of 30 is enough to hide it, at the very next
    // draw and without a step.
    config->mMinRadius = 31;
    EXPECT_THAT(colorAt(64, 50), IsColor(BLACK));
}

TEST_F(EffectsDrawing, ABurstShowsOnlyItsEarlySlotsThenLeavesNothingBehind) {
    const auto config = oneParticle();
    config->mMaxNumParticles = 2;
    config->mSpeed = 90;
    // The texture is bound before the counts are taken, so that whatever binding makes is not put
    // down to the emitter when they are compared at the end.
    config->mDefaultTexture->atlas()->bind();
    const int buffers = platform::gpu::statistics().buffers;
    const int pending = TimeMan::pendingCount();

    int done = 0;
    // The weak reference does not keep the emitter alive, so it can show at the end that nothing
    // else does either.
    const WeakRef<GlimEmitter> emitter = show(make<GlimEmitter>(config), 10, 10);
    // Two particles that live a second are born half a second apart, so an emission of 0.25
    // seconds reaches the first slot only. After 20 steps that one has flown 60, to x 70; the
    // second would be a sixth of a second old, at x 25.
    emitter->start(0.25, true, [&] { ++done; });
    step(20);
    EXPECT_THAT(colorAt(70, 10), IsColor(WHITE));
    EXPECT_THAT(colorAt(25, 10), IsColor(BLACK)) << "the second slot starts after the emission has ended";
    // At 35 steps a first particle born again would be a sixth of a second old and back at x 25.
    // The callback waits for the last particle to die, 1.25 seconds after the start, which lies
    // between step 35 and step 45.
    step(15);
    EXPECT_THAT(colorAt(25, 10), IsColor(BLACK)) << "the first is not born again";
    EXPECT_EQ(done, 0);
    step(10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(emitter);
    EXPECT_EQ(platform::gpu::statistics().buffers, buffers);
    EXPECT_EQ(TimeMan::pendingCount(), pending);
}

TEST_F(EffectsDrawing, AHorizontalBlurSpreadsAnEdgeSidewaysOnly) {
    show(make<GlimRect>(64, 32, WHITE));
    blurStage(1, 0);
    // With no vertical blur the lower edge stays sharp between rows 31 and 32.
    EXPECT_THAT(colorAt(50, 31), IsColor(WHITE));
    EXPECT_THAT(colorAt(50, 32), IsColor(BLACK));
    // The samples to one side of the centre weigh 0.398 together.
    EXPECT_THAT(colorAt(63, 10), IsColor(0x999999));
    EXPECT_THAT(colorAt(64, 10), IsColor(0x666666));
    EXPECT_THAT(colorAt(70, 10), IsColor(BLACK));
}

TEST_F(EffectsDrawing, AReducedScreenShotKeepsClipRectanglesInPlace) {
    stage->setScale(2);
    const auto window = show(make<GlimElementContainer>());
    window->addChild(make<GlimRect>(SIDE, SIDE, GREEN));
    // The clip rectangle is in stage units: at scale 2 it covers x from 32 to 64 and y from 0 to
    // 32 on the screen. In a shot reduced by 4 it has to shrink to x from 8 to 16 and y from 0 to
    // 8 to end up in the same place.
    window->setScissorRect(Rect{16, 0, 16, 16});
    blurStage(0, 0, 4);
    // The shot is already in screen pixels, so the stage's scale goes back to 1 before it is
    // shown; otherwise it would be doubled a second time. This must follow the shot, which is
    // taken at scale 2.
    stage->setScale(1);
    EXPECT_THAT(colorAt(48, 16), IsColor(GREEN));
    for (const auto& [x, y] : {std::pair{24, 16}, {72, 16}, {48, 40}}) EXPECT_THAT(colorAt(x, y), IsColor(BLACK));
}

TEST_F(EffectsDrawing, AGlowSurroundsItsObjectInOneColour) {
    const auto object = show(make<GlimRect>(60, 60, GREEN));
    const auto glow = BlurFilter::buildGlow(*object, {0, 0, 60, 60}, 0xFF00FF, 1, 2, 2);
    // The glow's picture reaches 10 beyond the object on every side, and its bounds start at -10,
    // so the glow placed where the object stands surrounds it evenly.
    EXPECT_EQ(glow->texture()->getBounds(), (Rect{-10, -10, 80, 80}));
    // Without the object only the glow is on the screen, so the middle shows the glow's own colour
    // and not the green.
    object->removeFromParent();
    show(glow, 30, 30);
    EXPECT_THAT(colorAt(60, 60), IsColor(0xFF00FF));
    // The object's outline would lie from 30 to 90. Pixel 27 is centred 2.5 before its left edge
    // and pixel 92 as far past its right edge, so all four points tested must be equally bright.
    const uint32_t halo = colorAt(27, 60);
    EXPECT_THAT(halo & BLUE, testing::AllOf(testing::Gt(0x20), testing::Lt(0x80)));
    for (const auto& [x, y] : {std::pair{92, 60}, {60, 27}, {60, 92}}) EXPECT_THAT(colorAt(x, y), IsColor(halo));
}

TEST_F(EffectsDrawing, ABitmapSourceShowsNewPixelsAfterARefresh) {
    const auto bitmap = make<clips::Bitmap>(16, 16, true, 0xFF000000 | RED);
    // At a density of 2 the 16 pixels take 8 units, so x 4 lies in the picture and x 9 beside it.
    const auto atlas = make<GlimTextureAtlas>(make<BitmapTextureSource>(bitmap, 2));
    show(make<GlimImage>(GlimTexture::fromAtlas(atlas)));
    EXPECT_THAT(colorAt(4, 4), IsColor(RED));
    EXPECT_THAT(colorAt(9, 4), IsColor(BLACK));
    bitmap->fillRect(bitmap->rect(), 0xFF000000 | BLUE);
    // The pixels change in the bitmap that the atlas was built from; the refresh brings them to
    // the texture already in use, and the image needs no new one.
    atlas->refreshBinding();
    EXPECT_THAT(colorAt(4, 4), IsColor(BLUE));
}

// Each frame is drawn by its damage, the particles' places now and in the last frame, and once more straight to the
// screen: a particle whose place is worked out short of where the program draws it leaves a difference. The redrawn
// share shows that the damage is the particles', not the farthest that they could fly.
TEST_F(EffectsDrawing, AMovingEmitterRedrawsOnlyWhereItsParticlesAreAndWere) {
    struct Effect {
        const char* what;
        std::function<void(GlimEmitterConfig&)> adjust;
        // Of the screen, at most, in a frame.
        double redrawn;
    };
    const std::vector<Effect> effects{
        {"flying, falling, turning and growing, born again",
         [](GlimEmitterConfig& config) {
             config.mLifespan = 0.4;
             config.mLifespanVariance = 0.1;
             config.mEmitAngle = 0.3;
             config.mEmitAngleVariance = 1;
             config.mSpeed = 150;
             config.mGravityY = 300;
             config.mStartSize = 6;
             config.mEndSize = 14;
             config.mEndRotation = 3;
         },
         0.25},
        {"turning and shrinking where it is born",
         [](GlimEmitterConfig& config) {
             // This particle starts 40 wide, 60 pixels at the emitter's scale of 1.5, so even
             // standing still it covers much of the screen. Its allowed share is therefore larger
             // than that of the others.
             config.mLifespan = 0.7;
             config.mStartSize = 40;
             config.mEndSize = 20;
             config.mStartRotation = 0.2;
             config.mEndRotation = 2;
         },
         0.6},
        {"round a point, out and in past the smallest radius",
         [](GlimEmitterConfig& config) {
             config.mEmitterType = GlimEmitterConfig::EMITTER_TYPE_RADIAL;
             config.mLifespan = 0.5;
             config.mMaxRadius = 40;
             config.mMinRadius = 10;
             config.mRotatePerSecond = 5;
             config.mStartSize = 10;
             config.mEndSize = 4;
         },
         0.25},
    };
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.what);
        const auto config = oneParticle();
        config->mMaxNumParticles = 3;
        effect.adjust(*config);
        const auto emitter = show(make<GlimEmitter>(config), 40, 30);
        // Scale, rotation and an emitter position off the origin are all set, so a step left out
        // when the damage is worked out would show as a difference.
        emitter->setScale(1.5);
        emitter->setRotation(20);
        emitter->setEmitterX(10);
        emitter->setEmitterY(10);
        emitter->start();
        platform::gpu::invalidateScreen();
        // Forty-five steps are 1.5 seconds, more than two lives of the longest-lived effect, so
        // that rebirths are among the frames compared.
        constexpr int FRAMES = 45;
        int64_t redrawn = 0;
        for (int frame = 0; frame < FRAMES; ++frame) {
            step(1);
            const int64_t pixels = frameByDamage();
            ASSERT_GE(pixels, 0) << "frame " << frame;
            // The first is drawn whole.
            if (frame > 0) redrawn += pixels;
        }
        // For a share of 0.25 the limit is 0.25 * 44 * 128 * 128 = 180224 pixels over the 44
        // frames that count.
        EXPECT_LT(redrawn, effect.redrawn * (FRAMES - 1) * SIDE * SIDE);
        emitter->removeFromParent();
        emitter->dispose();
    }
}

// Two bars of ink, far apart in a clear square, turning and growing as they fly: drawn only where the ink is, they
// show what the whole square shows, and the damage of each frame is the bars', drawn as a whole frame would be.
TEST_F(EffectsDrawing, AParticleDrawnOnlyWhereItsTextureHasInkShowsWhatTheWholeSquareDoes) {
    // The bars hold 3 * 30 + 2 * 24 = 138 of the 1600 texels, so nearly all of the square is
    // clear.
    const auto bars = make<clips::Bitmap>(40, 40, true, 0);
    bars->fillRect({3, 4, 3, 30}, 0xFFFFFFFF);
    bars->fillRect({31, 12, 2, 24}, 0xFF00FF00);
    const auto config = oneParticle();
    config->mMaxNumParticles = 3;
    config->mLifespan = 0.6;
    config->mSpeed = 70;
    config->mEmitAngle = 0.4;
    config->mStartSize = 30;
    config->mEndSize = 60;
    config->mStartRotation = 0.2;
    config->mEndRotation = 0.4;
    config->mDefaultTexture = GlimTexture::fromAtlas(make<GlimTextureAtlas>(make<BitmapTextureSource>(bars, 1)));
    // Both emitters share one config and one placement and start with no step between them, so
    // their particles are the same age in each frame and only the way of drawing differs.
    const auto place = [&](bool onlyInk) {
        const auto emitter = make<GlimEmitter>(config);
        emitter->setDrawsOnlyInk(onlyInk);
        show(emitter, 40, 30)->setRotation(20);
        emitter->setScale(1.2);
        emitter->setEmitterX(5);
        emitter->setEmitterY(5);
        emitter->start();
        return emitter;
    };
    const auto whole = place(false);
    const auto inked = place(true);
    constexpr int FRAMES = 30;
    for (int frame = 0; frame < FRAMES; ++frame) {
        step(1);
        // Each emitter moves on with the same step, and visibility alone chooses which one is
        // drawn, so the two pictures show the same moment.
        whole->setVisible(true);
        inked->setVisible(false);
        stage->draw();
        const std::vector<uint32_t> square = platform::gpu::readPixels();
        whole->setVisible(false);
        inked->setVisible(true);
        stage->draw();
        const std::vector<uint32_t> parts = platform::gpu::readPixels();
        // Up to the rounding of the filter's weights where the quads' corners differ.
        for (size_t pixel = 0; pixel < square.size(); ++pixel) {
            ASSERT_TRUE(colorsMatch(parts[pixel], square[pixel], 2))
                << "frame " << frame << " at " << pixel % SIDE << ", " << pixel / SIDE;
        }
    }
    int64_t redrawn[2] = {0, 0};
    for (const bool onlyInk : {false, true}) {
        const auto& emitter = onlyInk ? inked : whole;
        whole->setVisible(!onlyInk);
        inked->setVisible(onlyInk);
        // Each emitter starts afresh for its own run, with the other hidden, so that only its own
        // damage is counted. The screen is invalidated so that nothing left from the run before
        // counts as already drawn.
        emitter->start();
        platform::gpu::invalidateScreen();
        for (int frame = 0; frame < FRAMES; ++frame) {
            step(1);
            const int64_t pixels = frameByDamage();
            ASSERT_GE(pixels, 0) << "frame " << frame << (onlyInk ? " of the parts" : "");
            if (frame > 0) redrawn[onlyInk] += pixels;
        }
    }
    // Where a particle is born again, what it leaves and where it starts are far apart, and both are damage.
    EXPECT_LT(redrawn[1], redrawn[0] * 3 / 4);
}

// The right-hand pieces of a reflected picture sample it mirrored, and the parts found in its pixels would lie on the
// wrong side: such a piece is drawn whole, as a blend that would darken what lies beneath its clear texels is.
TEST_F(EffectsDrawing, AMirroredPieceOrABlendThatClearsIsDrawnWholeWhereOnlyItsInkIsAskedFor) {
    // Near the left edge of the piece, which shows it near the right.
    const auto bars = make<clips::Bitmap>(40, 40, true, 0);
    bars->fillRect({1, 2, 2, 30}, 0xFFFFFFFF);
    const auto atlas = make<GlimTextureAtlas>(make<BitmapTextureSource>(bars, 1));
    // Reflection is set before the slicing, which makes the pieces, among them the mirrored one
    // fetched below by name.
    atlas->addTexture("bars", 0, 0, 40, 40)->setReflect(true);
    atlas->sliceTexture("bars", Rect{10, 10, 20, 20});
    const struct {
        const char* what;
        Ref<GlimTexture> texture;
        platform::gpu::BlendFactor beneath;
    } cases[] = {
        {"a mirrored piece", atlas->getTexture("barsTR"), platform::gpu::BlendFactor::OneMinusSourceAlpha},
        {"a blend that clears", GlimTexture::fromAtlas(make<GlimTextureAtlas>(make<BitmapTextureSource>(bars, 1))),
         platform::gpu::BlendFactor::Zero},
    };
    for (const auto& [what, texture, beneath] : cases) {
        SCOPED_TRACE(what);
        const auto config = oneParticle();
        config->mStartSize = config->mEndSize = 40;
        config->mStartRotation = config->mEndRotation = 0.3;
        config->mBlendFactorDestination = beneath;
        config->mDefaultTexture = texture;
        std::vector<uint32_t> pictures[2];
        for (const bool onlyInk : {false, true}) {
            // The red ground makes the clearing blend visible: with a factor of Zero for what lies
            // beneath, a clear texel turns red to black. Drawn only where the ink is, those places
            // would stay red.
            show(make<GlimRect>(SIDE, SIDE, RED));
            const auto emitter = make<GlimEmitter>(config);
            emitter->setDrawsOnlyInk(onlyInk);
            show(emitter, 60, 60)->start();
            step(3);
            stage->draw();
            pictures[onlyInk] = platform::gpu::readPixels();
            layer->removeChildren();
        }
        // No tolerance is given here, unlike the test above: both settings must draw the same
        // whole square, so the pictures are equal to the bit.
        EXPECT_EQ(pictures[0], pictures[1]);
    }
}
