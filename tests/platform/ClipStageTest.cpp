// The live display list: taps, playing, typing and repainting.
#include "platform/clips/Library.h"
#include "platform/clips/Stage.h"
#include "platform/clips/TextField.h"

#include <gtest/gtest.h>

using namespace clips;

// Puts a five-frame clip on the shared stage for each test, then drives that stage with pointer,
// text, key and time calls and checks what it reports, draws or sends on. The circle starts at
// (50, 50) and is at x 80 by frame 3, where the clip stops. The cover lies above the circle's left
// half: it takes taps but paints nothing. The clip is looked up as the stage's first child on
// every call, so clip() can't be used once the stage is emptied.
class ClipStage : public testing::Test {
protected:
    ClipStage() {
        Library::addSource("test.svg", R"(<svg><clip id="t" fps="30" stop="3" frames="5">
            <circle name="button" at="50 50" r="20" fill="#f00" keys="3 x=80"/>
            <area name="cover" box="0 0 50 100"/></clip></svg>)");
        stage.addChild(Library::create("t"));
    }

    Ref<MovieClip> clip() const { return stage.getChildAt(0).as<MovieClip>(); }

    Stage& stage = Stage::instance();
};

TEST_F(ClipStage, TapsReachTheTopmostObjectThatTakesThem) {
    EXPECT_EQ(stage.objectAt({45, 50}), clip()->part("cover"));
    clip()->part("cover")->setMouseEnabled(false);
    EXPECT_EQ(stage.objectAt({45, 50}), clip()->part("button"));
    EXPECT_FALSE(stage.objectAt({68, 68})) << "in the button's box, but outside its circle";
    clip()->setMouseChildren(false);
    EXPECT_EQ(stage.objectAt({45, 50}), clip());
    clip()->setVisible(false);
    EXPECT_FALSE(stage.pointerDown({45, 50}));
}

TEST_F(ClipStage, AClickBubblesEvenWhenItsHandlerClosesTheClip) {
    std::vector<Point> clicks;
    // Weak, so that the test itself doesn't keep the clip alive after the handler removes it.
    const WeakRef<MovieClip> watched = clip();
    clip()->part("button")->keep(
        clip()->part("button")->addEventListener(MouseEvent::CLICK, [this] { stage.removeChildren(); }));
    stage.keep(stage.addEventListener(MouseEvent::CLICK, [&](MouseEvent& event) {
        clicks.push_back({event.localX, event.localY});
    }));

    // Pressed on the cover and released on the button: two different objects make no click.
    stage.pointerDown({10, 10});
    stage.pointerUp({60, 50});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(stage.pointerDown({60, 50}));
    EXPECT_TRUE(stage.pointerUp({60, 50}));
    // The stage still hears the click after the clip has gone, with the point measured from the
    // button: 60 - 50 = 10 across, 50 - 50 = 0 down.
    EXPECT_EQ(clicks, std::vector<Point>({{10, 0}}));
    EXPECT_FALSE(watched);
}

TEST_F(ClipStage, RepaintsOnlyAfterAChange) {
    EXPECT_TRUE(stage.refresh());
    // Half a frame at 30 fps, so the clip stays on frame 1 and nothing needs painting.
    stage.advance(1.0 / 60);
    EXPECT_FALSE(stage.refresh());
    stage.advance(1);
    EXPECT_EQ(clip()->currentFrame(), 3);
    EXPECT_TRUE(stage.refresh());
    // A radius of 20 around (80, 50); the cover adds nothing.
    EXPECT_EQ(stage.pixels().opaqueBounds(), (Rect{60, 30, 40, 40}));

    stage.removeChildren();
    EXPECT_TRUE(stage.refresh());
    EXPECT_TRUE(stage.isBlank());
    EXPECT_EQ(stage.pixels().opaqueBounds(), Rect());
}

TEST_F(ClipStage, ATappedInputFieldTakesTyping) {
    const auto field = make<TextField>(100, 20);
    field->setInput(true);
    field->setRefusedCharacters("`");
    stage.addChild(field);
    // No field has been tapped yet, so this text goes nowhere.
    stage.sendText("lost");
    stage.pointerDown({5, 5});
    // The backquote is refused and the rest kept; the erase then takes the whole é, though it is
    // two bytes in UTF-8.
    stage.sendText("a`bé");
    KeyEvent erase(KeyEvent::KEY_DOWN, KeyEvent::BACKSPACE);
    stage.sendKey(erase);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(ClipStage, SelectingAllOfAnInputFieldLetsTypingReplaceItAndAnEraseClearIt) {
    const auto field = make<TextField>(100, 20);
    field->setInput(true);
    stage.addChild(field);
    stage.pointerDown({5, 5});
    stage.sendText("Ann");
    KeyEvent selectAll(KeyEvent::KEY_DOWN, 'A');
    selectAll.ctrlKey = true;
    stage.sendKey(selectAll);
    stage.sendText("Bo");
    // Typing "Bo" used up the selection, so this is appended.
    stage.sendText("b");
    EXPECT_EQ(field->text(), "Bob");

    stage.sendKey(selectAll);
    KeyEvent erase(KeyEvent::KEY_DOWN, KeyEvent::BACKSPACE);
    stage.sendKey(erase);
    EXPECT_EQ(field->text(), "");
    stage.sendText("Cy");
    // With nothing selected any more, an erase takes one character only.
    stage.sendKey(erase);
    EXPECT_EQ(field->text(), "C");

    // A tap on the field after selecting puts the caret back at the end.
    stage.sendKey(selectAll);
    stage.pointerDown({5, 5});
    stage.sendText("x");
    EXPECT_EQ(field->text(), "Cx");
}
