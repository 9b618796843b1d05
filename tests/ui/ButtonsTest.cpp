// Buttons under real taps.
#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/ui/widgets/Button.h"
#include "pelmo/ui/widgets/FacebookShareButton.h"
#include "pelmo/ui/widgets/NewDialogElementInfo.h"
#include "pelmo/ui/widgets/StretchableButton.h"
#include "support/ClientFixture.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

#include <functional>
#include <utility>

namespace {

// Puts buttons of several kinds around the same point of the layer, taps there as a pointer would,
// and counts the callbacks while time is moved on by hand.
class Buttons : public WithStage<ClientFixture> {
protected:
    // 100 by 40, around (200, 200).
    Ref<ButtonBase> addPlain(ButtonBaseOptions options = {}) {
        options.offsetY = 2;
        auto button =
            layer->addChild(make<ButtonBase>(make<GlimImage>(solidTexture(0xFF00FF00, 100, 40)), count, options));
        button->setPosition(200, 200);
        return button;
    }

    Ref<StretchableButton> addStretchable(const std::string& label, const StretchableButton::Options& options = {},
                                          Point scale = {1, 1}) {
        NewDialogElementInfo place;
        // An unscaled stretchable button is 200 by 72, so a corner at (100, 164) puts its middle
        // at (200, 200), where the tests tap.
        place.bounds = {100, 164};
        place.setScale(scale);
        return layer->addChild(make<StretchableButton>(place, label, count, options));
    }

    void tapAt(double x, double y) const {
        // Tests speak in the layer's units, while a tap takes a point of the whole stage.
        const Point pixel = layer->localToGlobal({x, y});
        tap(pixel.x, pixel.y);
    }

    int taps = 0;
    TapCallback count = [this] { ++taps; };
};

TEST_F(Buttons, ATapCallsBackOnceAfterThePulseEvenWhileTheGameIsPaused) {
    addPlain();
    TimeMan::pause();
    tapAt(200, 200);
    // Falls into the pulse of the first tap and is dropped, so the count goes from 0 to 1 and not
    // to 2.
    tapAt(200, 200);
    EXPECT_EQ(taps, 0);
    advanceSeconds(0.3);
    EXPECT_EQ(taps, 1);
}

// A hole that ends clears every timed call, also those of the screens over the map, as it may long after the player
// left it: a button or a check box tapped just before still answers, and takes taps again after its rest.
TEST_F(Buttons, ATapJustBeforeAHoleClearsTheTimedCallsIsAnsweredAndTheButtonHearsAgain) {
    // Makers and not buttons, so that the second kind is not yet on the layer while the first is
    // tapped.
    const std::pair<const char*, std::function<Ref<ButtonBase>()>> kinds[] = {
        {"a button", [this] { return addPlain(); }},
        {"a check box",
         [this] {
             const auto box = layer->addChild(make<Button>(ButtonStyle::CheckBox, "", count));
             box->setPosition(200, 200);
             return Ref<ButtonBase>(box);
         }},
    };
    for (const auto& [kind, add] : kinds) {
        taps = 0;
        const auto button = add();
        tapAt(200, 200);
        // Far enough for the tap to have begun its pulse, too short for it to have ended.
        advanceSeconds(0.05);
        TimeMan::clearAllCalls();
        advanceSeconds(1);
        tapAt(200, 200);
        advanceSeconds(1);
        // One answer for the tap before the clearing and one for the tap after it. A button that
        // lost its timer for good would stop at 0 or 1.
        EXPECT_EQ(taps, 2) << kind;
        // The next kind stands at the same place.
        button->removeFromParent();
    }
}

TEST_F(Buttons, QuickTapsLeaveTheScaleAsItWas) {
    const auto button = addPlain();
    // Uneven on purpose: a pulse that restored 1, or one value for both axes, would show.
    button->setScale(2, 1);
    for (int round = 0; round < 3; ++round) {
        tapAt(200, 200);
        // Just long enough for each tap to count. A pulse that took the scale it finds for the
        // resting one would make the button grow or shrink round by round.
        advanceSeconds(0.22);
    }
    advanceSeconds(1);
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(Point(button->scaleX(), button->scaleY()), Point(2, 1));
}

TEST_F(Buttons, TheEndOfAPulseDoesNotWakeADisabledButton) {
    // Disabled by its own tap in one round and by the caller during the pulse in the other. The
    // tap made before still gets its callback, and the end of the pulse must leave the button deaf
    // and tinted.
    for (const bool byTheTap : {true, false}) {
        taps = 0;
        const auto button = addPlain({.disableOnClick = byTheTap});
        tapAt(200, 200);
        if (!byTheTap) button->disable();
        advanceSeconds(1);
        EXPECT_EQ(taps, 1);
        EXPECT_FALSE(button->interactive());
        EXPECT_TRUE(button->background()->hasTintMult());
    }
}

TEST_F(Buttons, AReleaseCountsOnlyWhenTheButtonHasNotScrolledAway) {
    const auto button = addPlain({.clickOnRelease = true});
    MouseEvent event(MouseEvent::MOUSE_UP, {});
    // The limit lies between the two: 51 units of travel drop the tap, 50 still let it count. The
    // second round starts where the first left the button, since only the way between press and
    // release matters.
    for (const auto& [travel, expected] : {std::pair(51, 0), std::pair(50, 1)}) {
        button->onClickButton(event);
        button->setY(button->y() + travel);
        button->onClickButtonUp(event);
        advanceSeconds(1);
        EXPECT_EQ(taps, expected);
    }
}

TEST_F(Buttons, AnExpandedHitAreaReachesBeyondThePicture) {
    addPlain()->expandHitArea();
    // The picture reaches from 150 to 250 across and from 180 to 220 down. 55 beyond its right
    // edge is still a miss, while 45 beyond it and 15 below is a hit.
    tapAt(305, 200);
    advanceSeconds(1);
    EXPECT_EQ(taps, 0);
    tapAt(295, 235);
    advanceSeconds(1);
    EXPECT_EQ(taps, 1);
}

TEST_F(Buttons, EveryStyleHasItsPicture) {
    // A style added or taken away changes this number too.
    EXPECT_EQ(ButtonStyle::getTextureNames().size(), 20U);
    const auto atlas = Button::texture(ButtonStyle::RedX)->atlas();
    for (const auto& name : ButtonStyle::getTextureNames()) EXPECT_TRUE(atlas->getTexture(name)) << name;
}

TEST_F(Buttons, TheTokenTakesItsRoomFromTheLabelAndGivesItBack) {
    // A small atlas with a coin 20 wide, the very width the label is expected to give up.
    Textures::MiscGame = solidTexture(0xFFFFCC00, 20, 20)->atlas();
    Textures::MiscGame->addTexture("Coin", 0, 0, 20, 20);
    const auto button = make<Button>(ButtonStyle::GreenMed, "50");
    const double room = button->labelElement()->width();
    button->setCurrencyType(ButtonCurrency::CURRENCY_TOKEN);
    EXPECT_EQ(button->labelElement()->width(), room - 20);
    button->setCurrencyType(ButtonCurrency::CURRENCY_NONE);
    EXPECT_EQ(button->labelElement()->width(), room);
    EXPECT_EQ(button->labelElement()->text(), "50");
    // The coin's picture goes with the currency instead of staying behind as a third child.
    EXPECT_EQ(button->numChildren(), 2);
}

TEST_F(Buttons, ACheckBoxFlipsAtOnceAndThenRests) {
    const auto box = layer->addChild(make<Button>(ButtonStyle::CheckBox, "", count));
    box->setPosition(200, 200);
    tapAt(200, 200);
    // Checked without any time passing, unlike a plain button, which answers only after its pulse.
    EXPECT_TRUE(box->isChecked());
    // At 0.3 seconds the box still rests and the tap is lost; at 0.6 it takes the next one and
    // flips back.
    advanceSeconds(0.3);
    tapAt(200, 200);
    EXPECT_EQ(taps, 1);
    advanceSeconds(0.3);
    tapAt(200, 200);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(Buttons, AStretchableButtonFillsItsPlaceWhateverItHolds) {
    const StretchableButton::Options kinds[] = {
        {}, {.lives = 1}, {.tickets = 2}, {.showTokenIcon = true}, {.backButton = true}, {.showVideoIcon = true}};
    for (const auto& options : kinds) {
        const auto button = addStretchable("A label far longer than any button", options, {1.5, 0.5});
        // 200 by 72 scaled by 1.5 and 0.5 is 300 by 36. From the corner (100, 164) the middle is
        // then at (250, 182).
        EXPECT_NEAR(button->width(), 300, 1);
        EXPECT_NEAR(button->height(), 36, 1);
        EXPECT_LT(Point::distance(button->position(), {250, 182}), 1);
        for (const auto& child : button->children()) {
            // In the button's own units, so the label and the icons must lie between 0 and 300,
            // give or take one.
            const Rect bounds = child.as<GlimImage>()->getBounds(button);
            EXPECT_GE(bounds.left(), -1);
            EXPECT_LE(bounds.right(), 301);
        }
    }
}

TEST_F(Buttons, TapsDuringAHopArriveOnceAfterTheLanding) {
    const auto button = addStretchable("Play");
    // Enabling sets off a hop. Taps made in the air are held back until the button lands, and the
    // three become one callback.
    button->enable();
    for (int round = 0; round < 3; ++round) tapAt(200, 200);
    advanceSeconds(0.15);
    EXPECT_EQ(taps, 0);
    advanceSeconds(1);
    EXPECT_EQ(taps, 1);
}

TEST_F(Buttons, DisablingEndsAHopOnTheGroundAndLeavesNoTimer) {
    // Lets timers from the setup run out first, so that the count below is a steady one to compare
    // with.
    stepFrames(2);
    const int timers = TimeMan::pendingCount();
    const auto button = addStretchable("Play", {.jiggly = true});
    const double ground = button->y();
    // Upwards is a smaller y. Waits for a hop of its own to lift the button more than 3 units, for
    // at most 5 seconds.
    ASSERT_TRUE(runUntil([&] { return button->y() < ground - 3; }, 5));
    button->disable();
    // No frame is stepped in between: the button must be put down by the disabling itself.
    EXPECT_EQ(button->y(), ground);
    stepFrames(2);
    EXPECT_EQ(TimeMan::pendingCount(), timers);
}

TEST_F(Buttons, AShareButtonTakesOneTapAndLetsGoOfItsArtWhenTakenAway) {
    // Other art may be bound already, so the count is compared with this one and not with zero.
    const auto atlases = GlimTextureAtlas::boundAtlases().size();
    auto share = layer->addChild(FacebookShareButton::buildUnlockCourseShareButton("Maple Towers"));
    share->setPosition(200, 200);
    EXPECT_GT(GlimTextureAtlas::boundAtlases().size(), atlases);
    tapAt(200, 200);
    advanceSeconds(0.5);
    EXPECT_FALSE(share->interactive());
    EXPECT_TRUE(share->background()->hasTintMult());
    share->removeFromParent();
    // The layer's reference went with the removal, and this is the test's own. The button, and its
    // hold on the atlas, lasts until both are gone.
    share.reset();
    EXPECT_EQ(GlimTextureAtlas::boundAtlases().size(), atlases);
}

} // namespace
