#include "pelmo/rules/VaveMeter.h"

#include "support/CoreFixture.h"
#include "zeph/TimeMan.h"

#include <gtest/gtest.h>

namespace {

class WatchedMeter : public VaveMeter {
public:
    bool held = false;
    std::vector<bool> reports;

    void play(int cards) {
        while (cards-- > 0) cardPlayed();
    }

private:
    bool isHeld() const override { return held; }
    void onVaveMode(bool on) override { reports.push_back(on); }
};

class VaveMeterTest : public CoreFixture {
protected:
    VaveMeterTest() {
        TimeMan::init();
        meter->reset();
    }
    ~VaveMeterTest() override { meter->stop(); }

    static void pass(double seconds) {
        for (int frame = 0; frame < seconds * TimeMan::idealFPS(); ++frame) TimeMan::frameUpdate();
    }

    Ref<WatchedMeter> meter = make<WatchedMeter>();
};

TEST_F(VaveMeterTest, TheEighthQuickCardStartsAModeThatHoldsAndThenBurnsDown) {
    meter->play(7);
    EXPECT_FALSE(meter->isVaveModeActive());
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
    EXPECT_EQ(meter->vaveModeMeterValue(), 28);

    meter->held = false;
    pass(1);
    EXPECT_NEAR(meter->vaveModeMeterValue(), 16, 0.01);
    pass(2);
    EXPECT_EQ(meter->vaveModeMeterValue(), 0);
    EXPECT_TRUE(meter->reports.empty());
}

TEST_F(VaveMeterTest, ALockStopsPlayButNotADirectStart) {
    meter->setVaveTriggerThreshold(2147483647);
    meter->play(20);
    EXPECT_FALSE(meter->isVaveModeActive());
    meter->startVaveMode();
    EXPECT_TRUE(meter->isVaveModeActive());
}

} // namespace
