// The looping effects: their rhythm, and that they leave an element as they found it.
#include "pelmo/effects/AttentionEffects.h"

#include "platform/App.h"
#include "support/PlatformFixture.h"
#include "zeph/TimeMan.h"

namespace {

// Elements here need no stage. The frame listener passes the app's frames on to TimeMan, so
// stepping frames is what moves the effects.
class AttentionEffects : public PlatformFixture {
protected:
    AttentionEffects() {
        TimeMan::init();
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    }

    Ref<GlimElement> card = make<GlimElement>();
    int completions = 0;
    Callback<> done = [this] { ++completions; };
};

TEST_F(AttentionEffects, ADanceRocksTwiceEachWayAndFinishesItsWiggle) {
    card->setRotation(5);
    const auto dance = Dance::dance(card, 12.9, Dance::FOREVER, done);
    stepFrames(7);
    // The card rests at 5 degrees and swings about 12 to either side, to -7 and to 17. A rock
    // takes 20 frames, and 10 frames after its peak the card is exactly at rest.
    for (const double peak : {-7, -7, 17, 17, -7}) {
        EXPECT_NEAR(card->rotation(), peak, 0.7);
        stepFrames(10);
        EXPECT_EQ(card->rotation(), 5);
        stepFrames(10);
    }
    dance->stop();
    stepFrames();
    EXPECT_FALSE(dance->Done);
    stepFrames(15);
    // With this call included, the callback has still run just once.
    dance->onDone();
    EXPECT_EQ(card->rotation(), 5);
    EXPECT_EQ(completions, 1);
}

TEST_F(AttentionEffects, ASecondPulseTakesOverFromTheTrueRestScale) {
    card->setScale(0.5, 1);
    const auto dance = Dance::dance(card);
    Pulse::pulse(card, 1.2, Pulse::FOREVER, 0.3, 2, done);
    stepFrames(4);
    EXPECT_NEAR(card->scaleX(), 1.2, 0.02);
    EXPECT_NEAR(card->scaleY(), 1.2, 0.02);

    // The card stands near 1.2 when this pulse starts. Taking that for the rest scale would leave
    // the card enlarged, so the end is checked against 0.5. The first pulse completes at once,
    // before another frame.
    Pulse::pulse(card, 1.2, 0.1, 0.3, 2, done);
    EXPECT_EQ(completions, 1);
    stepFrames(10);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(card->scaleX(), 0.5);
    EXPECT_FALSE(dance->Done);
}

TEST_F(AttentionEffects, ABuzzStaysNearAndStopsAtOnce) {
    card->setPosition(100, 50);
    const auto buzz = Buzz::buzz(card, 2, Buzz::FOREVER, 0.6, done);
    stepFrames(17);
    EXPECT_EQ(card->x(), 100);
    stepFrames(20);
    EXPECT_NE(card->x(), 100);
    EXPECT_NEAR(card->x(), 100, 2);
    EXPECT_NEAR(card->y(), 50, 2);
    // Stopping puts the card back without waiting for a frame, and counts as a completion.
    buzz->stop();
    EXPECT_EQ(card->x(), 100);

    // Without an element there is no buzz, yet the callback still runs, so a caller waiting for it
    // goes on.
    EXPECT_FALSE(Buzz::buzz(nullptr, 2, 1, 1, done));
    EXPECT_EQ(completions, 2);
}

} // namespace
