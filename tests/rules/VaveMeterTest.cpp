// The vave meter, on a clock of its own.
#include "pelmo/rules/VaveMeter.h"

#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

constexpr int FRAMES_PER_SECOND = 60;

// Runs the meter as the game clock does: the pending end of a soft start first in each frame, then the decay.
class WatchedMeter : public VaveMeter {
public:
    bool held = false;
    // One entry for each report of the mode, true for its start and false for its end.
    std::vector<bool> reports;

    void play(int cards) {
        while (cards-- > 0) cardPlayed();
    }

    void pass(double seconds) {
        // A part of a frame counts as a whole one. The frame counter goes on from call to call and
        // also while the meter is not ticking, as clockTime is read from it.
        for (int frame = 0; frame < seconds * FRAMES_PER_SECOND; ++frame, ++_frame) {
            if (_softStartFrames && --*_softStartFrames <= 0) {
                // Cleared before the call, so that a soft start asked for inside endSoftStart
                // would not be wiped out afterwards.
                _softStartFrames.reset();
                endSoftStart();
            }
            if (_ticking) decay(1.0 / FRAMES_PER_SECOND);
        }
    }

private:
    bool isHeld() const override { return held; }
    void onVaveMode(bool on) override { reports.push_back(on); }
    void runClock(bool on) override { _ticking = on; }
    void callSoftStartEnd(double seconds) override { _softStartFrames = static_cast<int>(seconds * FRAMES_PER_SECOND); }
    void cancelSoftStartEnd() override { _softStartFrames.reset(); }
    // No bonus, so that the tests can count on the plain length of the soft start.
    double softStartBonus() const override { return 0; }
    double clockTime() const override { return static_cast<double>(_frame) / FRAMES_PER_SECOND; }

    int _frame = 0;
    bool _ticking = false;
    std::optional<int> _softStartFrames;
};

class VaveMeterTest : public testing::Test {
protected:
    VaveMeterTest() { meter->reset(); }
    ~VaveMeterTest() override { meter->stop(); }

    void pass(double seconds) { meter->pass(seconds); }

    Ref<WatchedMeter> meter = make<WatchedMeter>();
};

TEST_F(VaveMeterTest, TheEighthQuickCardStartsAModeThatHoldsAndThenBurnsDown) {
    meter->play(7);
    EXPECT_FALSE(meter->isVaveModeActive());
    // A card adds 14 and the threshold is 99: seven cards make 98, and the eighth goes past it.
    EXPECT_DOUBLE_EQ(meter->getVaveNearness(), 98.0 / 99);

    meter->play(2);
    EXPECT_EQ(meter->reports, std::vector{true});
    pass(2.9);
    EXPECT_EQ(meter->vaveModeMeterValue(), 115);

    // 3 s of soft start and 115 / 30 s of burning.
    pass(3.8);
    EXPECT_TRUE(meter->isVaveModeActive());
    pass(0.3);
    EXPECT_EQ(meter->reports, (std::vector{true, false}));
}

TEST_F(VaveMeterTest, FallsWithTimeUnlessHeld) {
    meter->cardDrawn();
    meter->bonusCardPlayed();
    meter->held = true;
    meter->collectableCollected();
    pass(1);
    // The three calls above have brought the meter to 28, and a held meter loses nothing.
    EXPECT_EQ(meter->vaveModeMeterValue(), 28);

    meter->held = false;
    pass(1);
    // Outside the mode it falls by 12 a second, from 28 to 16. Two more seconds would take 24, but
    // it stops at 0.
    EXPECT_NEAR(meter->vaveModeMeterValue(), 16, 0.01);
    pass(2);
    EXPECT_EQ(meter->vaveModeMeterValue(), 0);
    EXPECT_TRUE(meter->reports.empty());
}

TEST_F(VaveMeterTest, ItsStartAndEndAreLoggedWithTheGameClock) {
    const LogCapture log;
    pass(1.5);
    meter->play(9);
    pass(2);
    meter->endVaveMode();
    // The start is read after 1.5 s and the end 2 s later. Other lines in the log do no harm to
    // the match.
    EXPECT_THAT(log.lines(), testing::IsSupersetOf({"VaveMode Started: 1.5", "VaveMode Ended: 3.5"}));
}

TEST_F(VaveMeterTest, ALockStopsPlayButNotADirectStart) {
    // Twenty cards cannot reach this threshold, and startVaveMode does not ask for it.
    meter->setVaveTriggerThreshold(2147483647);
    meter->play(20);
    EXPECT_FALSE(meter->isVaveModeActive());
    meter->startVaveMode();
    EXPECT_TRUE(meter->isVaveModeActive());
}

// A gain that brings the meter to its threshold exactly starts the mode, and one that leaves it a point short does not.
TEST_F(VaveMeterTest, AGainThatReachesTheThresholdExactlyStartsTheMode) {
    // Two cards add 2 x 14 = 28.
    const std::pair<double, bool> cases[] = {{28, true}, {29, false}};
    for (const auto& [threshold, starts] : cases) {
        meter->reset();
        // Ends the mode that the first case has started, or the second would find it still on.
        meter->endVaveMode();
        meter->setVaveTriggerThreshold(threshold);
        meter->play(2);
        EXPECT_EQ(meter->isVaveModeActive(), starts) << threshold;
    }
}

} // namespace
