// Paths, arcs, tosses and shakes of plain elements.
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/BlowAway.h"
#include "pelmo/effects/ObjectSpinArc.h"
#include "pelmo/effects/Shake.h"
#include "pelmo/effects/TossUp.h"
#include "platform/App.h"
#include "support/CoreFixture.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

// Elements are flown on the stage's layer, with TimeMan driven by the app's frames at 60 to the
// second. The shared callback counts completions, so a test can tell an effect that ends twice
// from one that ends once.
class Flights : public WithStage<CoreFixture> {
protected:
    Flights() {
        TimeMan::init();
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    }

    // The element is given a parent, so that a test can see by its absence that an effect removed
    // it.
    Ref<GlimElement> placed(double x, double y) {
        const auto element = layer->addChild(make<GlimElement>());
        element->setPosition(x, y);
        return element;
    }

    int calls = 0;
    Callback<> count = [this] { ++calls; };
};

TEST_F(Flights, APathWaitsWhileStoppedAndEndsOnce) {
    const auto element = placed(9, 9);
    const auto path = make<BezierTranslate>(element, Point{0, 0}, Point{0, 80}, Point{80, 80}, Point{80, 0}, 1,
                                            IEaser(), count, true);
    stepFrames(30);
    path->stop();
    stepFrames(60);
    // Halfway along the curve x is 3/8 of 80 plus 1/8 of 80, which is 40, and y is 6/8 of 80,
    // which is 60. The 60 frames while stopped added nothing.
    EXPECT_NEAR(element->x(), 40, 1e-6);
    EXPECT_NEAR(element->y(), 60, 1e-6);
    EXPECT_EQ(element->scaleX(), -1);

    path->resume();
    // This makes 59 moving frames of 60, one short of the end. The frames after it run past the
    // end, and the element stays on the last point.
    stepFrames(29);
    EXPECT_EQ(calls, 0);
    stepFrames(9);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(element->position(), (Point{80, 0}));
}

TEST_F(Flights, AnArcPeaksHalfWayAndMayLeaveTheOpacityAlone) {
    const auto element = placed(100, 500);
    element->setAlpha(0.5);
    // The -1 stands in the place of a target opacity and leaves the element's 0.5 as it is.
    ObjectSpinArc::arcTo(element, 300, 500, 2, 3, -1, count);
    stepFrames(18);
    EXPECT_NEAR(element->y(), 500 - 206.1, 0.01);
    stepFrames(18);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(element->position(), (Point{300, 500}));
    EXPECT_EQ(element->scaleY(), 3);
    EXPECT_EQ(element->alpha(), 0.5);
}

TEST_F(Flights, ChildrenLeaveFromTheTopDownAndTheLastArrivalCompletes) {
    const auto hand = layer->addChild(make<GlimElementContainer>());
    hand->setPosition(200, 300);
    const auto bottom = hand->addChild(make<GlimElement>());
    const auto top = hand->addChild(make<GlimElement>());
    ObjectSpinArc::spinArcChildrenTo(hand, 0, 0, 1, 1, 1, count, 0.3);
    // The child was at 0 inside a hand at 300. Reading 300 shows that it has been moved into the
    // coordinates outside the hand without a jump.
    EXPECT_NEAR(bottom->y(), 300, 1e-6);

    // The top child starts first and is gone by now, but the callback waits for the bottom one.
    stepFrames(45);
    EXPECT_FALSE(top->parent());
    EXPECT_EQ(calls, 0);
    stepFrames(15);
    EXPECT_FALSE(bottom->parent());
    EXPECT_EQ(calls, 1);
}

TEST_F(Flights, TossedAndBlownElementsAreRemoved) {
    const auto tossed = placed(0, 400);
    const auto toss = TossUp::tossUp(tossed, 5, -100, count);
    // Stopping completes the toss: the element jumps to its final height and is removed. The
    // second stop must not count again.
    toss->stop();
    toss->stop();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tossed->y(), -100);
    EXPECT_FALSE(tossed->parent());

    const auto blown = placed(1000, 400);
    BlowAway::blowAway(blown, 1);
    stepFrames(30);
    EXPECT_NEAR(blown->x(), 1000 - 512, 1);
    stepFrames(30);
    EXPECT_FALSE(blown->parent());
}

TEST_F(Flights, ShakesNeverLeaveAnElementOffItsPlace) {
    const auto element = placed(50, 60);
    Shake::shake(element, 0, 4, 0.1, count);
    stepFrames(1);
    EXPECT_GT(element->x(), 53);

    // The first shake holds the element past 53 when this one begins. Were that taken for its
    // place, the element would not come back to 50 at the end.
    Shake::shake(element, 1, 8, 0.2, count);
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    Shake::reset();
    stepFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(element->position(), (Point{50, 60}));
}
