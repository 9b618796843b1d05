// The running score of a hole, and its roll-up on the game clock.
#include "pelmo/table/board/ScoreDisplay.h"

#include "platform/App.h"
#include "support/CoreFixture.h"
#include "zeph/TimeMan.h"

namespace {

// Rolls a score up on the game clock, which the fixture starts and then drives from each frame
// event, so stepping frames moves the display.
class CardScoring : public CoreFixture {
protected:
    CardScoring() {
        TimeMan::init();
        platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    }
};

TEST_F(CardScoring, TheDisplayRollsUpAndThenRests) {
    int shown = 0;
    const auto score = make<ScoreDisplay>([&](int value) { shown = value; });
    const int idle = TimeMan::pendingCount();
    score->addPoints(100);
    EXPECT_EQ(score->getScore(), 100);
    // The 100 points rise by 4 a frame, so 24 frames show 96 and the next one completes them. The
    // loss below shows in full after one frame.
    stepFrames(24);
    EXPECT_EQ(shown, 96);
    stepFrames();
    EXPECT_EQ(shown, 100);

    score->addPoints(-30);
    stepFrames();
    EXPECT_EQ(shown, 70);
    score->addPoints(5);
    stepFrames(5);
    EXPECT_EQ(shown, 75);
    EXPECT_EQ(TimeMan::pendingCount(), idle);
    score->addPoints(1000, false);
    EXPECT_EQ(shown, 1075);
}

} // namespace
