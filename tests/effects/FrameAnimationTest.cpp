// Clips played as frame animations and as motion tweens, and the baked animation file.
#include "pelmo/core/GameAssets.h"
#include "pelmo/effects/animation/AnimationTemplate.h"
#include "pelmo/effects/animation/AutoAnimation.h"
#include "pelmo/effects/animation/BakedAnimation.h"
#include "pelmo/effects/animation/TestAnimation.h"
#include "pelmo/effects/animation/WizzleAnimation.h"
#include "platform/App.h"
#include "platform/clips/Library.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

namespace {

constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;

// In the walk, the body's centre goes from 20 on frame 1 through 70 on frame 2 to 120 on frame 3.
// The hat shows on frame 2 alone, at 70, and its scale makes it 8 pixels wide. The tests tell the
// frames apart by the colours at these places.
constexpr const char* ART = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <clip id="test_walk" frames="3">
    <g name="inst_body" at="20 20" keys="3 x=120 linear"><rect x="-10" y="-10" width="20" height="20" fill="#f00"/></g>
    <g name="inst_hat" at="70 20" scale="2" on="2"><rect x="-2" y="-2" width="4" height="4" fill="#0f0"/></g>
    <motion name="anim_hop" keys="3 dx=10 r=20 s=2 linear"/>
  </clip>
  <clip id="test_ground">
    <g name="inst_ground" at="10 40">
      <rect x="0" y="-10" width="150" height="20" fill="#f00"/><rect x="150" y="-10" width="150" height="20" fill="#0f0"/>
    </g>
  </clip>
</svg>)";

// Animations are built from the clips above and checked by the pixels they draw, by the order of
// their callbacks and by the parts they hold.
class FrameAnimation : public WithStage<WithCore<GpuFixture>> {
protected:
    FrameAnimation() {
        clips::Library::addSource("test.svg", ART);
        TimeMan::init();
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    }

    static Ref<clips::MovieClip> clip() { return clips::Library::create("test_walk"); }

    // The layer holds the animation as well as the caller, and it stands still on its first frame
    // until it is played.
    Ref<Animation> walk(AnimationOptions options = {}, std::vector<std::string> names = {"inst_body", "inst_hat"}) {
        return layer->addChild(make<InstanceNamedAnimation>(clip(), std::move(names), std::move(options)));
    }

    // Both parts of the walk are centred on row 20, so one row is enough to tell them apart.
    static uint32_t colorAt(int x) {
        drawFrame();
        return pixelAt(x, 20);
    }
};

TEST_F(FrameAnimation, ShowsEveryFrameThenCompletesOnce) {
    const auto animation = walk();
    EXPECT_TRUE(colorsMatch(colorAt(20), RED));
    EXPECT_TRUE(colorsMatch(colorAt(70), BLACK));
    std::string events;
    for (const int frame : {1, 2, 3}) {
        animation->CallFunctionAtFrame([&, frame] { events += std::to_string(frame); }, frame);
    }
    animation->SetOnComplete([&] { events += "!"; });
    animation->Play();
    // A second Play while playing must neither start again nor report a frame twice.
    animation->Play();
    // Either skip is longer than the whole clip, and still frame 3 has not been reported after
    // both. Late time does not carry the animation past a frame unseen.
    skipSeconds(1);
    skipSeconds(1);
    EXPECT_EQ(events, "12");
    EXPECT_TRUE(colorsMatch(colorAt(70), GREEN));
    // The body spans 60 to 80 on this frame and the hat 66 to 74 on top of it, so 77 is red beside
    // the green.
    EXPECT_TRUE(colorsMatch(colorAt(77), RED));

    // Time that passes while TimeMan is paused does not count towards the next frame.
    TimeMan::pause();
    skipSeconds(1);
    EXPECT_EQ(events, "12");
    TimeMan::unpause();
    advanceSeconds(0.2);
    EXPECT_EQ(events, "123!");
    // After completing, the animation stays on its last frame.
    EXPECT_TRUE(colorsMatch(colorAt(120), RED));
    EXPECT_TRUE(colorsMatch(colorAt(70), BLACK));
}

TEST_F(FrameAnimation, APartWiderThanTheGpuTakesShowsWholeInItsPlace) {
    // The ground is 300 pixels wide, far over this limit. The limit is static, so the old value is
    // kept and put back at the end for the tests that follow.
    const int gpuLimit = std::exchange(GlimTextureAtlas::LargestTextureSide, 64);
    layer->addChild(
        make<InstanceNamedAnimation>(clips::Library::create("test_ground"), std::vector<std::string>{"inst_ground"}));
    drawFrame();
    // The ground spans 10 to 310 and changes colour at 160. The samples lie outside both ends and
    // at several places within, where a gap or a shifted piece would show.
    const std::pair<int, uint32_t> row[] = {{5, BLACK},   {20, RED},    {150, RED},
                                            {170, GREEN}, {300, GREEN}, {315, BLACK}};
    for (const auto& [x, color] : row) EXPECT_TRUE(colorsMatch(pixelAt(x, 40), color)) << x;
    EXPECT_TRUE(colorsMatch(pixelAt(150, 25), BLACK));
    GlimTextureAtlas::LargestTextureSide = gpuLimit;
}

TEST_F(FrameAnimation, ALoopLivesUntilItsOwnCallbackCleansItUp) {
    // A weak reference lets the test see when the animation is destroyed.
    const WeakRef<Animation> animation = walk();
    int passes = 0;
    animation->SetRepeating(true);
    // A repeating animation must not report completion between its passes.
    animation->SetOnComplete([] { FAIL(); });
    // The cleanup comes from inside the animation's own callback, which therefore has to survive
    // losing its owner.
    animation->CallFunctionAtFrame([&] { ++passes == 2 ? animation->Cleanup() : void(); }, 3);
    animation->Play();
    animation->SetFramesPerSecond(30);
    // From here the layer no longer holds the animation, yet it must go on playing until it is
    // cleaned up.
    animation->removeFromParent();
    // At 30 frames a second a pass of three frames takes 0.1 seconds. There is time for about four
    // passes, so a count of 2 shows that the cleanup ended them.
    advanceSeconds(0.4);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(animation);
}

TEST_F(FrameAnimation, PartsCanBeSuppliedSharedOrMissing) {
    const LogCapture log;
    const auto textures = std::make_shared<AnimationTextures>();
    const auto nested = make<TestAnimation>("alps");
    // The nested animation stands in for the hat. The tail is not in the clip, so it is logged and
    // the rest is still built.
    const auto first = walk({.instanceElements = {{"inst_hat", nested}}, .texturesDictionary = textures},
                            {"inst_hat", "inst_body", "inst_tail"});
    EXPECT_TRUE(log.contains("could not find element with instance name inst_tail."));
    // The hat comes first as in the list of names, although the clip has the body first.
    EXPECT_EQ(first->getChildAt(0), nested);
    EXPECT_EQ(nested->numChildren(), 2);

    const auto second = walk({.texturesDictionary = textures});
    EXPECT_EQ(second->getImageForElement("inst_body")->texture(), first->getImageForElement("inst_body")->texture());
    // The second animation still draws with the shared textures, so cleaning up the first must not
    // release them.
    first->Cleanup();
    EXPECT_TRUE(colorsMatch(colorAt(20), RED));
}

TEST_F(FrameAnimation, ClonesPlayApartUntilTheirTemplateIsCleanedUp) {
    const auto source = layer->addChild(make<AutoAnimation>(clip()));
    const auto pattern = make<AnimationTemplate>(source);
    const auto clone = layer->addChild(pattern->getClone());
    // The source stays on frame 1 with its body at 20, while the clone shows the hat at 70.
    clone->GoToFrame(2);
    clone->Play();
    skipSeconds(1);
    EXPECT_TRUE(colorsMatch(colorAt(20), RED));
    EXPECT_TRUE(colorsMatch(colorAt(70), GREEN));
    // The clean-up takes the source and the clone off the screen together.
    pattern->cleanup();
    EXPECT_TRUE(colorsMatch(colorAt(20), BLACK));
    EXPECT_TRUE(colorsMatch(colorAt(70), BLACK));
}

TEST_F(FrameAnimation, ABakedFileReplacesSamplingUnlessItIsBroken) {
    // While this is set, building an animation also writes its sampled frames to a file. It is
    // reset before the next ones are built, so that they do not write too.
    InstanceNamedAnimation::WriteFile = dataDir();
    const auto sampled = walk();
    InstanceNamedAnimation::WriteFile.reset();
    const std::string file = platform::Files::readText(dataDir() / "animations/test_walk.anim").value();

    putCachedFile("animations/test_walk.anim", file);
    // One part is asked for here, but the file has two. Getting both shows that the parts came
    // from the file and not from sampling the clip.
    const auto baked = walk({}, {"inst_body"});
    ASSERT_TRUE(runUntil([&] { return baked->getFinalized(); }, 1));
    ASSERT_EQ(baked->numChildren(), 2);
    for (const int part : {0, 1}) {
        EXPECT_EQ(*baked->GetElements()[part]->getFrameInfoArray(), *sampled->GetElements()[part]->getFrameInfoArray());
    }

    // Half a file cannot be decoded, so the clip is sampled after all, and for the one part named.
    putCachedFile("animations/test_walk.anim", file.substr(0, file.size() / 2));
    const auto broken = walk({}, {"inst_body"});
    ASSERT_TRUE(runUntil([&] { return broken->getFinalized(); }, 1));
    EXPECT_EQ(broken->numChildren(), 1);
    // Set aside, so that it is neither read again nor kept from a new download.
    EXPECT_FALSE(GameAssets::fileExists("animations/test_walk.anim"));
}

TEST(BakedAnimationFile, ReadsIntegersAndReferencesThatItNeverWrites) {
    using namespace std::string_view_literals;
    // The literal is split before names that begin with a hexadecimal digit, as "a" would
    // otherwise be read into the escape before it. The sv suffix keeps the length, so the zero
    // bytes do not cut the data short.
    constexpr auto ENCODED = "\x0A\x0B\x01\x23"
                             "animationElements"
                             "\x10\x05\x00\x21"
                             "AnimationElement"
                             "\x0A\x43\x02\x1B_instanceName\x17_firstFrame\x0D_layer\x15_frameInfo"
                             "\x06\x03x\x04\x81\x00\x04\xFF\xFF\xFF\xFF\x10\x03\x00\x01\x01"
                             "\x0A\x04\x01"sv;
    const auto parts = BakedAnimation::decode(viewAsBytes(ENCODED)).value();
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(parts[1]->getInstanceName(), "x");
    EXPECT_EQ(parts[1]->getFirstFrame(), 128);
    EXPECT_EQ(parts[1]->getLayer(), -1);
}

TEST_F(FrameAnimation, AMotionAddsUpOverItsPasses) {
    // A motion that the clip lacks is refused when the definition is made, not when it is played.
    EXPECT_THROW(make<WizzleAnimationDef>(clip(), "anim_none"), std::invalid_argument);
    const auto target = make<GlimElementContainer>();
    target->setX(100);
    target->setAlpha(0.5);
    std::string events;
    const auto motion = make<WizzleAnimation>(3);
    motion->addAnimation(target, make<WizzleAnimationDef>(clip(), "anim_hop"));
    motion->setOnLoop([&] { events += "o"; });
    motion->setOnComplete([&] { events += "!"; });
    motion->start();
    advanceSeconds(8.5 * WizzleAnimation::FRAME_TIME);
    // Two whole passes have added 20 to the starting 100, and half of the third adds 5.
    EXPECT_NEAR(target->x(), 125, 1e-6);
    advanceSeconds(0.3);
    // The loop callback runs between passes, so three passes give two calls and then the
    // completion.
    EXPECT_EQ(events, "oo!");
    EXPECT_NEAR(target->x(), 130, 1e-6);
    // The turns add up over the passes, 3 times 20 degrees, but the scale ends at 2 and does not
    // multiply. The opacity, which the motion does not mention, keeps its value.
    EXPECT_NEAR(target->rotation(), 60, 1e-6);
    EXPECT_EQ(target->scaleX(), 2);
    EXPECT_EQ(target->alpha(), 0.5);
}

} // namespace
