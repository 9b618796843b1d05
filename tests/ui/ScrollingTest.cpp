// Kinetic scrolling, lists, and the controls that are dragged or tapped.
#include "glimmet/elements/GlimRect.h"
#include "pelmo/ui/scroll/ScrollContainer.h"
#include "pelmo/ui/scroll/ScrollHandler.h"
#include "pelmo/ui/scroll/Scrollbar.h"
#include "pelmo/ui/scroll/TouchScroll.h"
#include "support/UiFixture.h"

namespace {

// Down to `toY` in steps of 20 a frame, after the 20 that start the drag.
void drag(double x, double fromY, double toY, bool fling) {
    // The distance must be a whole multiple of 20, since the loop ends on equality: from 400 to
    // 300, y takes 380, 360, 340, 320 and 300, and stops at 280.
    const double step = toY < fromY ? -20 : 20;
    platform::pressPointer({x, fromY});
    for (double y = fromY + step; y != toY + step; y += step) {
        platform::movePointer({x, y});
        PlatformFixture::stepFrames();
    }
    // One frame with the pointer at rest before the release takes the speed out of the drag, so
    // that the content does not glide on.
    if (!fling) PlatformFixture::stepFrames();
    platform::releasePointer({x, toY});
}

class KineticScrolling : public UiFixture {
protected:
    // 500 of the 2000 are in view, so the sheet's y runs from 0 at the start to -1500 at the end.
    void attach(std::vector<double> snapPoints = {}) {
        TouchScroll::setTouchScroll(sheet, 500, 2000,
                                    {.snapPoints = snapPoints, .onScrollComplete = [this] { ++rests; }});
    }

    Ref<GlimRect> sheet = layer->addChild(make<GlimRect>(400, 2000, 0));
    int rests = 0;
};

// Ten rows of two items, 100 high and 10 apart, in a window from (100, 100) to (700, 400).
class ScrollingList : public UiFixture {
protected:
    ScrollingList() {
        list->setPosition(100, 100);
        list->padding = 10;
        for (int index = 0; index < 20; ++index)
            list->addContentContainer(make<GlimRect>(200, 100, 0), {0, 0, 200, 100});
    }

    void flyIn() {
        list->animateScrollContainerIn();
        advanceSeconds(1);
    }
    // 0 at the start of the list, and negative further down.
    double position() const { return list->scrollContainer()->y(); }

    Ref<ScrollContainer> list = layer->addChild(make<ScrollContainer>(Rect{0, 0, 600, 300}, 0, nullptr, 2));
};

} // namespace

TEST_F(KineticScrolling, StretchesSixtyPastTheEndAndSpringsBack) {
    attach();
    // After the 20 that start the drag another 180 are asked for, but past its end the sheet
    // yields no more than 60.
    drag(50, 100, 300, false);
    EXPECT_EQ(sheet->y(), 60);
    rests = 0;
    advanceSeconds(1);
    EXPECT_EQ(sheet->y(), 0);
    EXPECT_EQ(rests, 1);
}

// The glide is a geometric series: 40 / (1 - 0.852) is about 270, so the sheet rests near -350,
// far from the end at -1500 that would cut it short.
TEST_F(KineticScrolling, AFlingGlidesOnAndComesToRestOnce) {
    attach();
    drag(50, 400, 300, true);
    advanceSeconds(2);
    // 80 dragged, then 40 a frame, fading by a factor of 0.852.
    EXPECT_NEAR(sheet->y(), -80 - 40 / 0.148, 7);
    EXPECT_EQ(rests, 1);
}

TEST_F(KineticScrolling, SnapsToTheClosestRepeatingPoint) {
    attach({-80});
    // The one snap point repeats every 80: -430 is 5.4 steps and goes to -400, and the halfway -40
    // goes to -80. The bounds win over the snapping: -1500 is no multiple of 80.
    for (const auto& [asked, reached] : {std::pair{-39, 0}, {-40, -80}, {-430, -400}, {-9000, -1500}}) {
        TouchScroll::setContentPosition(sheet, asked);
        EXPECT_EQ(sheet->y(), reached);
    }
    TouchScroll::enableBoundCheck(sheet, false);
    TouchScroll::setContentPosition(sheet, 170);
    EXPECT_EQ(sheet->y(), 160);
    // 140 up, less the 20 that start the drag, takes the sheet from 160 to 40. That is halfway
    // again, and goes away from 0, to 80.
    drag(50, 500, 360, false);
    advanceSeconds(1);
    EXPECT_EQ(sheet->y(), 80);
}

TEST_F(KineticScrolling, APressEndsAnAutomaticScrollWhereItStands) {
    attach();
    bool completed = false;
    TouchScroll::AutoScrollContentTo(sheet, -1000, 1, false, [&] { completed = true; });
    // Half of the scroll's second, so the sheet is about halfway to -1000 when the press stops it.
    // The completion callback still runs.
    stepFrames(30);
    tap(50, 50);
    advanceSeconds(1);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(sheet->y(), -500, 1);
}

// A scroller lives as long as its element, however the element goes: dropped in the middle of a drag, as a screen
// that closes without clearing its list, or cleared while the element stays.
TEST_F(KineticScrolling, AScrollerGoesWithItsElementOrItsClear) {
    for (const bool dropElement : {true, false}) {
        SCOPED_TRACE(dropElement ? "element dropped" : "scroller cleared");
        attach();
        platform::pressPointer({50, 300});
        platform::movePointer({50, 250});
        stepFrames();
        // A weak reference, so that the test does not itself keep the scroller alive.
        const WeakRef<ScrollHandler> scroller = ScrollHandler::of(sheet);
        ASSERT_TRUE(scroller);
        if (dropElement) {
            // The layer and the fixture both hold the sheet, so both must let go before it is
            // destroyed.
            sheet->removeFromParent();
            sheet = {};
        } else {
            TouchScroll::clearTouchScroll(sheet);
            EXPECT_FALSE(ScrollHandler::of(sheet));
        }
        EXPECT_FALSE(scroller);
        // The release comes when the scroller that took the press is gone. It also ends the press
        // before the next round starts its own.
        platform::releasePointer({50, 250});
        stepFrames();
        sheet = layer->addChild(make<GlimRect>(400, 2000, 0));
    }
}

TEST_F(ScrollingList, LaysOutRowsByTheirAlignment) {
    // The 200 left over beside two items of 200 are shared out as three gaps of 66.67, so the
    // second item starts at 66.67 + 200 + 66.67.
    EXPECT_NEAR(list->getElementAtIndex(1)->x(), 333.33, 0.01);
    list->setContentAlignment(ScrollContainer::ALIGN_LEFT);
    list->setContentAlignmentMargin(60);
    list->setContentScrollStartOffset(40);
    // Item 3 is the second of the second row: x is the margin of 60 and one width of 200, y the
    // offset of 40 and one row of 110. The height is 40 + 10 * 100 + 9 * 10, with no padding after
    // the last row.
    EXPECT_EQ(list->getElementAtIndex(3)->position(), (Point{260, 150}));
    EXPECT_EQ(list->getContentHeight(), 1130);
}

TEST_F(ScrollingList, LandsOnItsCursorStepsByRowsAndHidesWhatIsFarOff) {
    list->setContentCursor(4);
    flyIn();
    // Item 4 opens the third row, and 2 * 110 = 220.
    EXPECT_EQ(position(), -220);
    list->scrollToNextElement();
    advanceSeconds(1);
    EXPECT_EQ(position(), -330);
    // At -330 the row of item 2 ends 120 above the window and is hidden, while that of item 4 ends
    // just 10 above it and is still shown.
    EXPECT_FALSE(list->getElementAtIndex(2)->visible());
    EXPECT_TRUE(list->getElementAtIndex(4)->visible());
    list->startScroll();
    advanceSeconds(2);
    EXPECT_EQ(list->getPercentScrolled(), 1);
}

TEST_F(ScrollingList, ItemsTakeNoTapsOutsideTheWindow) {
    int presses = 0;
    list->getElementAtIndex(4)->keep(
        list->getElementAtIndex(4)->addEventListener(MouseEvent::MOUSE_DOWN, [&] { ++presses; }));
    flyIn();
    // Item 4 covers 320 to 420 on the screen, but the window ends at 400: both taps are on the
    // item, and the second is outside the window.
    tap(200, 390);
    tap(200, 410);
    EXPECT_EQ(presses, 1);
}

TEST_F(ScrollingList, ItsScrollbarMovesIt) {
    const auto bar = layer->addChild(make<Scrollbar>(nullptr, list, "vertical"));
    bar->setX(800);
    flyIn();
    tap(822, 340);
    EXPECT_EQ(position(), 0);
    bar->enabled = true;
    tap(822, 340);
    EXPECT_EQ(list->getPercentScrolled(), 1);
    // Held near the top for 60 frames, the bar brings the list back by about 500 from its end at
    // -790, which is 300 - 1090.
    platform::pressPointer({822, 12});
    stepFrames(60);
    platform::releasePointer({822, 12});
    advanceSeconds(1);
    EXPECT_NEAR(position(), -290, 10);
}

// What a desktop player scrolls with: the wheel's notches, Page Down and Page Up, at the pointer, between the rows
// too, and only to the ends.
TEST_F(ScrollingList, TheWheelAndThePageKeysScrollTheListUnderThePointer) {
    flyIn();
    const auto page = [](int key) { platform::sendKey(platform::KeyEvent(platform::KEY_DOWN, key)); };
    // 105 down in the list, in the gap between the first row, which ends at 100, and the second,
    // which starts at 110.
    platform::movePointer({300, 205});
    platform::turnWheel(-1);
    platform::turnWheel(-1);
    advanceSeconds(1);
    // Two notches of 60 each. The page after them moves 260, which is 40 less than the window's
    // height.
    EXPECT_EQ(position(), -120);
    page(platform::Key::PAGE_DOWN);
    advanceSeconds(1);
    EXPECT_EQ(position(), -380);
    page(platform::Key::PAGE_UP);
    platform::turnWheel(10);
    advanceSeconds(1);
    EXPECT_EQ(position(), 0);
    // Right of the window, which ends at 700, so neither the wheel nor the key reaches the list.
    platform::movePointer({750, 205});
    platform::turnWheel(-1);
    page(platform::Key::PAGE_DOWN);
    advanceSeconds(1);
    EXPECT_EQ(position(), 0);
}

TEST_F(KineticScrolling, ANotchMovesOnToTheNextSnapPosition) {
    // A notch of 60 falls short of the 80 between snap positions, yet the sheet must not rest in
    // between.
    attach({-80});
    platform::movePointer({50, 50});
    platform::turnWheel(-1);
    advanceSeconds(1);
    EXPECT_EQ(sheet->y(), -80);
    platform::turnWheel(1);
    advanceSeconds(1);
    EXPECT_EQ(sheet->y(), 0);
}
