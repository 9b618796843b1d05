// HUD states, bulbs, glows and text boxes.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/elements/GlimMovie.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "pelmo/ui/widgets/MultipartTextField.h"
#include "pelmo/ui/widgets/NewGlowAnimation.h"
#include "pelmo/ui/widgets/NewLightGroup.h"
#include "pelmo/ui/widgets/NewTextBox.h"
#include "platform/clips/Library.h"
#include "support/ClientFixture.h"
#include "support/StageFixture.h"

namespace {

TEST(HudWishes, OnlyUpdatesAndChangesMadeWhileUpdatesAreAllowedAreAnnounced) {
    const auto state = HUDState::createHiddenState(nullptr);
    int changes = 0;
    // The state keeps the subscription, so the listener lasts as long as the state it listens to.
    state->keep(state->addEventListener(HUDState::CHANGE, [&] { ++changes; }));
    state->setTickets(true);
    state->setLives(true);
    state->setInteractive(false);
    // The wish for tickets has no effect on a hidden state, and none of the three setters above is
    // announced, as updates are not yet allowed.
    EXPECT_FALSE(state->tickets());
    EXPECT_EQ(changes, 0);
    // The second round repeats what is already set. Both rounds and the closing
    // setAllowUpdates(false) together make just two announcements.
    for (int round = 0; round < 2; ++round) {
        state->setAllowUpdates(true);
        state->setPlusIcons(false);
    }
    state->setAllowUpdates(false);
    EXPECT_EQ(changes, 2);
}

TEST(HudWishes, ReadyCallbacksRunInOrderWithThoseTheyAdd) {
    const auto state = HUDState::createDefaultState(nullptr);
    std::string order;
    // The callback adds another while the queue is being worked through. That one goes behind "b",
    // which was waiting already, and still runs in the same pass.
    state->updateHUD([&] {
        order += "a";
        state->updateHUD([&] { order += "c"; });
    });
    state->updateHUD([&] { order += "b"; });
    EXPECT_EQ(order, "");
    state->processOnHUDReady();
    EXPECT_EQ(order, "abc");
}

class Bulbs : public WithStage<ClientFixture> {
protected:
    Bulbs() {
        for (auto& bulb : bulbs) bulb = layer->addChild(group->addBulbMovie());
    }

    // What addBulbMovie returns is a holder, and the movie that plays is its first child.
    Ref<GlimMovie> movie(size_t index) const { return bulbs[index]->getChildAt(0).as<GlimMovie>(); }

    // A star for each bulb that is lit or glowing.
    std::string lit() const {
        // One character for each bulb in order, so "*.." means that just the first is lit. A
        // playing movie counts as lit at whatever frame it stands.
        std::string pattern;
        for (size_t index = 0; index < bulbs.size(); ++index) {
            pattern +=
                movie(index)->isPlaying() || movie(index)->getCurrentFrame() == NewLightGroup::BULB_ON ? '*' : '.';
        }
        return pattern;
    }

    Ref<NewLightGroup> group = make<NewLightGroup>(NewLightGroup::BULB_ANIMATION_SEQUENCE);
    // Three empty places, which the constructor fills from the group. The group must be declared,
    // and so made, before them.
    NewLightGroup::Bulbs bulbs{3};
};

TEST_F(Bulbs, TheRunningLightGoesRoundOnceHoweverOftenItIsStarted) {
    group->startBulbAnimations();
    group->startBulbAnimations();
    // Half a second in, each reading falls in the middle of a one-second step, away from the
    // moment when the light moves. A second light started by the second call would show as another
    // star.
    advanceSeconds(0.5);
    for (const char* expected : {"*..", ".*.", "..*", "*.."}) {
        EXPECT_EQ(lit(), expected);
        advanceSeconds(1);
    }
}

TEST_F(Bulbs, AMarqueeChasesAnotherGroupsBulbs) {
    const auto marquee = make<NewLightGroup>(NewLightGroup::BULB_ANIMATION_MARQUEE);
    // The empty place in the set is passed over. The sets take turns: the outer bulbs light at
    // once, and the middle one has its turn by 1.5 seconds.
    marquee->addMarqueeSet({bulbs[0], nullptr, bulbs[2]});
    marquee->addMarqueeSet({bulbs[1]});
    marquee->startMarqueeSequence();
    EXPECT_EQ(lit(), "*.*");
    advanceSeconds(1.5);
    EXPECT_EQ(lit(), ".*.");
}

TEST_F(Bulbs, AQuickFlashBlinksThenCompletes) {
    bool done = false;
    group->quickFlashLights(3, [&] { done = true; });
    advanceSeconds(0.4);
    // Read every 0.15 seconds from 0.4 on: three flashes, then a dark pause. The callback has not
    // run at the last reading, at 1.3 seconds, and has by 1.6.
    for (const char* expected : {"***", "...", "***", "...", "***", "...", "..."}) {
        EXPECT_EQ(lit(), expected);
        EXPECT_FALSE(done);
        advanceSeconds(0.15);
    }
    advanceSeconds(0.15);
    EXPECT_TRUE(done);
}

TEST_F(Bulbs, CleanupEndsEverythingAndFreesThePictures) {
    // The definition is watched weakly, as the bulbs in the fixture and on the layer outlive the
    // group: it can go only if the cleanup takes the pictures out of them.
    const WeakRef<GlimMovieDef> pictures = movie(0)->movieDef();
    const WeakRef<NewLightGroup> watched = group;
    group->startBulbAnimations();
    group->startFlashingLights();
    group->quickFlashLights(3, [] { ADD_FAILURE() << "completed after the cleanup"; });
    advanceSeconds(0.2);
    // The exchange empties the fixture's reference first, but the temporary it returns holds the
    // group until cleanup() is done. After that nothing in the test keeps the group alive.
    std::exchange(group, {})->cleanup();
    stepFrames(2);
    EXPECT_FALSE(watched);
    EXPECT_FALSE(pictures);
    // Long enough for the three flashes to have finished, had they gone on, and so for their
    // callback to report a failure.
    advanceSeconds(2);
}

using Glows = WithStage<ClientFixture>;

TEST_F(Glows, TheOverlayPulsesAndTheRimShowsOnlyWhenDimmed) {
    const auto glow = layer->addChild(make<NewGlowAnimation>(
        solidTexture(0xFF2040FF, 100, 80), NewGlowStyle::YellowStroke(), NewGlowAnimStyle::SlowGlowPulse));
    ASSERT_EQ(glow->numChildren(), 3);
    // The glow adds 10 on each side of the picture's 100.
    EXPECT_EQ(glow->getBaseWidth(), 120);
    advanceSeconds(1.19);
    EXPECT_NEAR(glow->getChildAt(1)->alpha(), 0.5, 0.01);
    EXPECT_FALSE(glow->getChildAt(2)->visible());
    glow->setDimmed(true);
    EXPECT_TRUE(glow->getChildAt(2)->visible());
    // The picture is centred on the origin, from -50 to 50 and from -40 to 40. A point just inside
    // its corner takes the tap, and one in the glow around it, at -55, does not.
    EXPECT_TRUE(glow->hitTest(-49, 39));
    EXPECT_FALSE(glow->hitTest(-55, 0));
}

class TextBoxes : public WithStage<ClientFixture> {
protected:
    TextBoxes() {
        // In the row inst_b is declared first but lies to the right of inst_a, so that reading
        // order and order of declaration differ.
        clips::Library::addSource("lines.svg", R"(<svg xmlns="http://www.w3.org/2000/svg">
          <clip id="test_line"><field name="inst_text" box="0 0 400 34" size="24" align="left">Line</field>
            <area name="inst_bulb" box="-20 15 1 1"/></clip>
          <clip id="test_row"><field name="inst_b" box="100 0 100 34">b</field>
            <field name="inst_a" box="0 0 100 34">a</field></clip></svg>)");
    }
};

TEST_F(TextBoxes, BulletsShrinkTogetherUntilTheBlockFitsAndIsCentred) {
    const auto box =
        make<NewBulletTextBox>(Rect{0, 0, 500, 100}, "test_line", std::vector<std::string>{"One", "Two", "Three"});
    box->createTexture();
    const Rect first = *box->getTextBounds(0);
    // An index past the end gives the last bullet, here "Three".
    const Rect last = *box->getTextBounds(99);
    EXPECT_LT(box->size(), 24);
    EXPECT_GE(first.top(), 0);
    // As much room is left above the first bullet as below the last, within 2.
    EXPECT_NEAR(first.top(), 100 - last.bottom(), 2);
    EXPECT_NEAR(last.center().x, 250, 2);

    // No size fits a box 1 high, so the shrinking must stop by itself, at 8.
    const auto tiny = make<NewBulletTextBox>(Rect{0, 0, 500, 1}, "test_line", std::vector<std::string>{"One"});
    tiny->createTexture();
    EXPECT_EQ(tiny->size(), 8);
}

TEST_F(TextBoxes, ARowStaysCentredWithinItsDesignedWidth) {
    const auto row = layer->addChild(MultipartTextField::fromLinkage("test_row", {{"inst_a", "Win"}}));
    // The image is made by rendering, so each look at the bounds renders first. Otherwise the
    // bounds after setText would be those of the old text.
    const auto shown = [&] {
        row->render({}, 1);
        return row->getChildAt(0).as<GlimImage>()->getBounds(row);
    };
    // The fields are read from left to right, not as declared, and inst_b keeps its text from the
    // clip.
    EXPECT_EQ(row->label(), "Win b");
    EXPECT_NEAR(shown().center().x, 100, 1);
    EXPECT_LT(shown().width, 100);
    row->setText("inst_b", "a great many tokens, far more than fit in here");
    // The two boxes make up 200 together. The short text stays centred on 100, and the long one is
    // shrunk until it fills the row from 0 to 200.
    EXPECT_NEAR(shown().left(), 0, 1);
    EXPECT_NEAR(shown().right(), 200, 1);
}

} // namespace
