// The scene background: changing course, the slide underground and the veil.
#include "pelmo/effects/Background.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/effects/Midground.h"
#include "platform/App.h"
#include "support/CoreFixture.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

namespace {

constexpr const char* FARM = "textures/holes/background_skeeters.jpg";
constexpr const char* DESERT = "textures/holes/background_desert.jpg";

// The tests start on the farm course with one arrival already counted, since the constructor goes
// to the game's scene. Most of what they check is static state of Background, which the
// constructor sets up anew for each test.
class SceneBackground : public WithStage<CoreFixture> {
protected:
    SceneBackground() {
        TimeMan::init();
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
        Background::init();
        Background::setGameBackground(FARM);
        Background::goTo(Background::GAME, arrived);
    }

    // The background's first child holds the pictures; veils are added beside it.
    int pictureCount() const { return background->getChildAt(0).as<GlimElementContainer>()->numChildren(); }
    // False during a slide as well, when several pictures are up at once.
    bool shows(const char* file) const {
        return pictureCount() == 1 && Background::BackgroundImg->stage() &&
               Background::BackgroundImg->texture() == GameBackground::named(file)->backgroundTexture();
    }

    // Members are built before the constructor's body, so the background is on the stage and the
    // callback is set when goTo is called.
    Ref<Background> background = stage->getLayerBase()->addChild(make<Background>());
    int arrivals = 0;
    Callback<> arrived = [this] { ++arrivals; };
};

TEST_F(SceneBackground, TheLastCourseChosenIsShownOnceItHasLoaded) {
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(shows(FARM));

    Background::setGameBackground("textures/holes/background_alps.jpg");
    // This follows before a frame has run, so the alps are superseded while still on their way.
    Background::setGameBackground(DESERT, false);
    ASSERT_TRUE(runUntil([&] { return shows(DESERT); }));
    // More frames give the superseded picture time to turn up late and wrongly replace the desert.
    stepFrames(10);
    EXPECT_TRUE(shows(DESERT));
    EXPECT_FALSE(Background::BackgroundImg->visible());
    // The course that was replaced must not keep its texture on the GPU.
    EXPECT_FALSE(GameBackground::named(FARM)->backgroundTexture()->atlas()->isBound());

    Background::setGameBackground(DESERT, true);
    Background::setGameBackground("", true);
    EXPECT_FALSE(Background::BackgroundImg->visible());
}

TEST_F(SceneBackground, APictureThatCannotBeLoadedGivesWayToTheOneBefore) {
    Background::setGameBackground("textures/holes/missing.jpg");
    // The old picture goes at once, and comes back when the load has failed.
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_TRUE(runUntil([&] { return shows(FARM); }));
    EXPECT_EQ(Background::Game, GameBackground::named(FARM));
}

TEST_F(SceneBackground, ItSlidesUndergroundAndComesBackToTheCourseChosenMeanwhile) {
    Background::goTo(Background::UNDERGROUND, arrived);
    EXPECT_EQ(pictureCount(), 3);
    // The underground lies more than the screen's 768 units away, so the two scenes are not on the
    // screen together at rest.
    EXPECT_GT(Background::UndergroundPos, 768);
    ASSERT_TRUE(runUntil([&] { return arrivals == 2; }));
    EXPECT_EQ(pictureCount(), 1);
    EXPECT_NEAR(Background::BackgroundImg->y(), 0, 0.01);

    // A course chosen while underground is kept for later: the picture changes with the return to
    // the game.
    Background::setGameBackground(DESERT);
    EXPECT_FALSE(shows(DESERT));
    Background::goTo(Background::GAME, arrived);
    ASSERT_TRUE(runUntil([&] { return arrivals == 3; }));
    EXPECT_TRUE(shows(DESERT));
    EXPECT_NEAR(Background::BackgroundImg->y(), 0, 0.01);
}

TEST_F(SceneBackground, ThereIsOneVeilExceptWhileAnOldOneFades) {
    const int bare = background->numChildren();
    background->darken();
    background->darken();
    advanceSeconds(1);
    // The second darken added nothing; the veil is the child after those that were there before.
    ASSERT_EQ(background->numChildren(), bare + 1);
    EXPECT_NEAR(background->getChildAt(bare)->alpha(), 0.3, 1e-6);

    // The old veil is still fading when the new one comes, hence two for a while. A duration of 0
    // acts without a frame in between, as the last undarken shows.
    background->undarken();
    background->darken(0);
    EXPECT_EQ(background->numChildren(), bare + 2);
    advanceSeconds(1);
    background->undarken(0);
    EXPECT_EQ(background->numChildren(), bare);
}

TEST_F(SceneBackground, ForegroundPicturesMakeWayOnANarrowScreen) {
    const auto midground = make<Midground>();
    midground->update(
        make<GameBackground>(solidTexture(0xFF00FF00, 1334), solidTexture(0xFFFF0000)->atlas(),
                             std::vector<ForegroundElement>{{"absent"}, {"default", ForegroundElement::Align::Left}}));
    ASSERT_EQ(midground->numChildren(), 1);
    // The picture's place is the sum of both offsets, and being negative it starts left of the
    // edge.
    EXPECT_EQ(midground->x() + midground->getChildAt(0)->x(), -49);
}

} // namespace
