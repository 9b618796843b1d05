// The top-bar message queue, banners, the spinner and the push invitation.
#include "pelmo/core/GameEvents.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "pelmo/ui/notices/BetweenCounters.h"
#include "pelmo/ui/notices/GenericNotification.h"
#include "pelmo/ui/notices/PushEnrollDialog.h"
#include "pelmo/ui/notices/RefreshingData.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "support/LogCapture.h"
#include "support/UiFixture.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"

namespace {

class Notices : public UiFixture {
protected:
    Notices() { TopBarMessageQueue::init(); }

    // Notes a capital when the message starts, and a small letter when it is stopped.
    int add(char letter, int priority) {
        return TopBarMessageQueue::addToQueue([=, this] { log += letter; },
                                              [=, this] { log += static_cast<char>(std::tolower(letter)); }, priority);
    }

    std::string log;
};

} // namespace

TEST_F(Notices, AHigherPriorityWorksItsWayToTheFrontAndRefusesLowOnes) {
    for (const char letter : {'A', 'B', 'C'}) add(letter, 0);
    const int urgent = add('D', 3);
    EXPECT_EQ(log, "AaB");
    stepFrames(2);
    EXPECT_EQ(add('X', 1), TopBarMessageQueue::NO_MESSAGE);
    add('E', 2);
    advanceSeconds(10);
    TopBarMessageQueue::removeFromQueue(urgent);
    advanceSeconds(0.4);
    EXPECT_EQ(log, "AaBbCcD");
    advanceSeconds(0.2);
    add('F', 2);
    TopBarMessageQueue::clearQueue();
    advanceSeconds(1);
    EXPECT_EQ(log, "AaBbCcDEef") << "a waiting message dropped by the clearing is told so";
}

TEST_F(Notices, AWaitingMessageCutsALowOneShortAfterItsTime) {
    add('A', 0);
    add('B', 0);
    advanceSeconds(1.4);
    EXPECT_EQ(log, "A");
    advanceSeconds(0.2);
    EXPECT_EQ(log, "AaB");
}

TEST_F(Notices, BannersTakeTurnsAndSurviveTheEndOfAHole) {
    const auto& top = stage->getLayerTop();
    GenericNotification::queueGenericNotification("one");
    GenericNotification::queueGenericNotification("two", 0x660000);
    advanceSeconds(5.5);
    EXPECT_EQ(top->numChildren(), 0);
    advanceSeconds(0.5);
    EXPECT_EQ(top->getChildAt(0)->label(), "two");
    TimeMan::clearAllCalls();
    TimeMan::clearAllListeners(false);
    advanceSeconds(1);
    EXPECT_EQ(top->numChildren(), 0);
}

// A banner lies over the top of the screen, where a dialog has its title and its close button: it waits for the
// dialog to close, and then has all its time over the map.
TEST_F(Notices, ABannerWaitsUntilNoDialogStandsUnderIt) {
    applySettings(R"({"ShowWizzlePushDialog": true})");
    const auto& top = stage->getLayerTop();
    const auto banner = [&] { return top->numChildren() ? top->getChildAt(0)->label() : ""; };
    PushEnrollDialog::showDialog(1, {});
    advanceSeconds(1);
    GenericNotification::queueGenericNotification("one");
    advanceSeconds(3);
    EXPECT_EQ(banner(), "") << "over the dialog's title";
    tapElement("close");
    advanceSeconds(1);
    EXPECT_EQ(banner(), "one");
    advanceSeconds(4);
    EXPECT_EQ(banner(), "one");
    advanceSeconds(1);
    EXPECT_EQ(banner(), "");
}

// A dialog that opens while the banner shows would have its title under it: the banner goes back up, and once the
// dialog has closed drops again for all its time.
TEST_F(Notices, ABannerGivesWayToADialogThatOpensWhileItShows) {
    applySettings(R"({"ShowWizzlePushDialog": true})");
    const auto& top = stage->getLayerTop();
    const auto banner = [&] { return top->numChildren() ? top->getChildAt(0)->label() : ""; };
    GenericNotification::queueGenericNotification("one");
    advanceSeconds(2);
    ASSERT_EQ(banner(), "one");
    PushEnrollDialog::showDialog(1, {});
    advanceSeconds(1);
    EXPECT_EQ(banner(), "") << "over the dialog's title";
    advanceSeconds(5);
    tapElement("close");
    advanceSeconds(1);
    EXPECT_EQ(banner(), "one");
    advanceSeconds(4);
    EXPECT_EQ(banner(), "one");
    advanceSeconds(1);
    EXPECT_EQ(banner(), "");
}

// Where the counters at the corners leave it room, the banner stands in the middle of that room, narrower where the
// room of a 4:3 screen needs it, and else in the middle of the screen, over them.
TEST_F(Notices, ABannerStandsBetweenTheCountersWhereItFits) {
    struct Counters : TopBar {
        std::optional<std::pair<double, double>> roomBetweenCounters() override { return room; }
        std::optional<std::pair<double, double>> room;
    } counters;
    TopBar::plug(counters);
    const auto& top = stage->getLayerTop();
    const struct {
        std::optional<std::pair<double, double>> room;
        double middle;
    } cases[] = {
        {std::nullopt, AppBase::ScreenWidth / 2.0},
        {std::pair{20.0, 990.0}, 505},
        // The lives and stars, and the tokens, of a 4:3 screen.
        {std::pair{322.0, 838.0}, 580},
        {std::pair{300.0, 700.0}, AppBase::ScreenWidth / 2.0},
    };
    for (const auto& [room, middle] : cases) {
        SCOPED_TRACE(room ? room->first : -1);
        counters.room = room;
        GenericNotification::queueGenericNotification("YOU ARE CONTINUING WITHOUT BACKUP!");
        advanceSeconds(1);
        ASSERT_EQ(top->numChildren(), 1);
        const auto banner = top->getChildAt(0);
        EXPECT_EQ(banner->x(), middle);
        if (room && middle != AppBase::ScreenWidth / 2.0) {
            const Rect drawn = picturesOf(banner);
            EXPECT_GE(drawn.x, room->first) << "over the counters at the left";
            EXPECT_LE(drawn.right(), room->second) << "over the counters at the right";
        }
        advanceSeconds(6);
    }
}

// A panel that drops in at the top stands in the middle of the room between the counters, smaller where it fits only
// so, as the achievement's banner and the stickers' strip on a 4:3 screen, and where it was when the room is too
// narrow even for that, or when no counters show.
TEST_F(Notices, APanelAtTheTopFitsBetweenTheCounters) {
    struct Counters : TopBar {
        std::optional<std::pair<double, double>> roomBetweenCounters() override { return room; }
        std::optional<std::pair<double, double>> room;
    } counters;
    TopBar::plug(counters);
    const auto& layer = *stage->getLayerTop();
    const struct {
        std::optional<std::pair<double, double>> room;
        double width, middle, scale;
    } cases[] = {
        {std::nullopt, 500, 512, 1},
        {std::pair{20.0, 990.0}, 500, 505, 1},
        // The lives and stars, and the tokens, of a 4:3 screen, beside the stickers' strip.
        {std::pair{325.0, 828.0}, 600, 576.5, 479.0 / 600},
        {std::pair{325.0, 828.0}, 700, 512, 1},
    };
    for (const auto& [room, width, middle, scale] : cases) {
        SCOPED_TRACE(width);
        counters.room = room;
        const auto place = BetweenCounters::place(layer, width, 512);
        EXPECT_DOUBLE_EQ(place.middle, middle);
        EXPECT_DOUBLE_EQ(place.scale, scale);
    }
}

TEST_F(Notices, OneSpinnerShowsAndItsDimmerTakesTheTaps) {
    RefreshingData::show();
    RefreshingData::show();
    EXPECT_EQ(stage->getLayerOverlay()->numChildren(), 2);
    EXPECT_TRUE(stage->getLayerOverlay()->hitTest(5, 5));
    RefreshingData::clear();
    RefreshingData::clear();
    EXPECT_EQ(stage->getLayerOverlay()->numChildren(), 0);
}

// A window widened while the spinner shows: the dimmer darkens and shields the new band to its edges.
TEST_F(Notices, TheSpinnersDimmerTakesTheTapsAcrossAResizedWindow) {
    RefreshingData::show();
    for (const int width : {1365, 3840, AppBase::ScreenWidth}) {
        SCOPED_TRACE(width);
        AppBase::fitVisibleBand(width, AppBase::ScreenHeight);
        TolvanePelmo::Singleton().dispatchEvent(Event(GameEvents::STAGE_REFITTED));
        const double left = AppBase::VisibleOffset;
        const double right = AppBase::VisibleOffset + AppBase::VisibleWidth;
        EXPECT_TRUE(stage->getLayerOverlay()->hitTest(left + 2, 5)) << "the left edge";
        EXPECT_TRUE(stage->getLayerOverlay()->hitTest(right - 2, 760)) << "the right edge";
        EXPECT_FALSE(stage->getLayerOverlay()->hitTest(right + 2, 5)) << "beyond the screen";
    }
    RefreshingData::clear();
}

// A wait that ends only when the player has answered a message box: the box opens before the spinner, or after it,
// and in both orders the spinner and its dimmer stand aside until it has gone, then come back while still asked for.
TEST_F(Notices, TheSpinnerStandsAsideForAMessageBoxWhicheverCameFirst) {
    for (const bool boxFirst : {true, false}) {
        SCOPED_TRACE(boxFirst ? "the box first" : "the spinner first");
        bool answered = false;
        const auto ask = [&] {
            SimpleTextDialogBase::showBasic("SERVER ERROR", "ERROR 0:c8", {}, [&] { answered = true; });
        };
        if (boxFirst) ask();
        RefreshingData::show();
        if (!boxFirst) ask();
        advanceSeconds(1);
        EXPECT_FALSE(RefreshingData::isDimming());
        EXPECT_FALSE(stage->getLayerOverlay()->hitTest(5, 5)) << "the dimmer takes no tap";
        tapElement("inst_button1");
        advanceSeconds(1);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(RefreshingData::isDimming()) << "the wait goes on";
        EXPECT_TRUE(stage->getLayerOverlay()->hitTest(5, 5));
        RefreshingData::clear();
    }
}

// A wait whose answer was lost ends by itself, with a message that the player can close; the time that a message box
// stood over it does not count.
TEST_F(Notices, AWaitWithNoEndGivesUpWithAMessage) {
    LogCapture log;
    RefreshingData::show();
    SimpleTextDialogBase::showBasic("SERVER ERROR", "ERROR 0:c8");
    advanceSeconds(200);
    tapElement("inst_button1");
    advanceSeconds(140);
    // Nor does a sleep of the device.
    skipSeconds(3600);
    EXPECT_TRUE(RefreshingData::isWaiting());
    EXPECT_FALSE(SimpleTextDialogBase::isOpen());
    advanceSeconds(15);
    EXPECT_FALSE(RefreshingData::isWaiting());
    ASSERT_TRUE(SimpleTextDialogBase::isOpen());
    EXPECT_TRUE(log.contains("gave up"));
    tapElement("inst_button1");
    advanceSeconds(1);
    EXPECT_FALSE(SimpleTextDialogBase::isOpen());
    EXPECT_FALSE(stage->getLayerOverlay()->hitTest(5, 5));
}

TEST_F(Notices, ThePushInvitationAsksUntilThePlayerAgrees) {
    applySettings(R"({"ShowWizzlePushDialog": true})");
    const auto ask = [&] { PushEnrollDialog::showDialog(1, [&] { log += "."; }); };
    for (const char* button : {"close", "inst_Orange_Med"}) {
        EXPECT_FALSE(LocalStorage::GameData()["pushNotificationsRegistered"].asBool());
        ask();
        advanceSeconds(1);
        tapElement(button);
        advanceSeconds(1);
    }
    ask();
    EXPECT_EQ(log, "...");
}
