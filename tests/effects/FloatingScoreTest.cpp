// Floating scores stay on the screen, rise and go.
#include "pelmo/effects/FloatingScore.h"

#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "platform/App.h"
#include "support/CoreFixture.h"
#include "support/StageFixture.h"
#include "zeph/TimeMan.h"

namespace {

using FloatingScores = WithStage<CoreFixture>;

// Scores are added near both edges to see them pushed inwards, then followed until they are
// removed.
TEST_F(FloatingScores, KeepOffTheEdgesRiseAndLeave) {
    TimeMan::init();
    platform::app().keep(platform::app().addEventListener(platform::ENTER_FRAME, &TimeMan::frameUpdate));
    TextStyles::init();
    Textures::setupFonts();
    FloatingScore::add(1.5, FloatingScore::FLOATING_SCORE_CLEAR_CARD, layer, 500, 300);
    FloatingScore::add(1250, FloatingScore::FLOATING_SCORE_CLEAR_CARD, layer, 3, 300);
    FloatingScore::add(5, FloatingScore::FLOATING_SCORE_CLEAR_BOARD, layer, 1024, 300);
    // The score of 1.5 adds nothing, so the first child is the one asked for at 3 and the second
    // the one asked for at 1024.
    ASSERT_EQ(layer->numChildren(), 2);
    const auto points = layer->getChildAt(0);
    const auto lastCard = layer->getChildAt(1);
    EXPECT_GT(points->x(), 30);
    EXPECT_LT(lastCard->x(), 970) << "the label is the wider part";

    advanceSeconds(1);
    EXPECT_FALSE(points->parent());
    // The references outlive the removal, so the final heights can still be read: the points rose
    // about 80 from 300, and the label 40 in a longer time.
    EXPECT_NEAR(points->y(), 220, 4);
    EXPECT_TRUE(lastCard->parent());
    advanceSeconds(1.6);
    EXPECT_FALSE(lastCard->parent());
    EXPECT_EQ(lastCard->y(), 260);
}

} // namespace
