// The top bar's states and counters, the footer's rows and the flight of a life.
#include "pelmo/topbar/NotificationStrip.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/text/GlimTextRendered.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/Settings.h"
#include "pelmo/core/ports/MailScreens.h"
#include "pelmo/core/ports/MapView.h"
#include "pelmo/core/ports/StoreScreens.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/topbar/ConsumeHeartAnimation.h"
#include "pelmo/topbar/TopBarPort.h"
#include "pelmo/ui/notices/GenericNotification.h"
#include "pelmo/ui/widgets/HUDState.h"
#include "pelmo/ui/widgets/TopBarMessageQueue.h"
#include "platform/InputEvents.h"
#include "support/UiFixture.h"
#include "zeph/TimeMan.h"

namespace {

// Puts the one shared strip on a stage whose map, store and mail screens only count what they are
// asked for. Tests hand the strip HUD states, let time pass for the counters to slide, and then
// read the strip, or the named elements it has put on the stage.
class NotificationStripTest : public UiFixture {
protected:
    // The map's element is real because the strip can ask for it; the other calls are answered
    // with a counter or a flag that the test sets.
    struct Screens : MapView, StoreScreens, MailScreens {
        GlimElement* screen() override { return map.get(); }
        void showMailbox(const Callback<bool>&) override { ++mailboxes; }
        bool isPlayerVisible() override { return playerVisible; }
        void showGetMoreLives(const Callback<>&) override { ++livesStores; }

        Ref<GlimElement> map = make<GlimElement>();
        bool playerVisible = true;
        int livesStores = 0;
        int mailboxes = 0;
    };

    NotificationStripTest() {
        TopBar::plug(port);
        MapView::plug(screens);
        StoreScreens::plug(screens);
        MailScreens::plug(screens);
        PlayerItems::init();
        stage->getLayerBase()->addChild(screens.map);
        bar = NotificationStrip::instance();
    }
    // The strip is shared, so without this its states and counts would reach into the next test.
    ~NotificationStripTest() override { NotificationStrip::destroy(); }

    // Makes a state the current one and waits until the bar has settled: the groups that leave go
    // first and the new ones come after, which together takes more than 0.3 but not more than 0.6
    // seconds. The caller needs the returned state to release it later.
    Ref<HUDState> push(bool lives, bool stars) {
        const auto state = make<HUDState>(nullptr, lives, stars);
        bar->setCurrentHUDState(state);
        advanceSeconds(0.6);
        return state;
    }
    Ref<GlimElement> find(std::string_view name) { return stage->findChildByName(name); }

    // Members go in reverse order, so the reference to the bar is dropped before the screens and
    // the port it was plugged to.
    TopBarPort port;
    Screens screens;
    Ref<NotificationStrip> bar;
};

TEST_F(NotificationStripTest, FollowsTheFrontStateWhateverTheOrderOfRelease) {
    const auto map = push(true, true);
    const auto lower = push(false, true);
    const auto upper = push(true, false);
    EXPECT_FALSE(bar->isStarsHUDShowing());
    // The state released here is not the one in front, so the bar must not move. Only when the
    // front one goes as well does the map's state, with both counters, show again.
    bar->releaseHUDState(lower);
    advanceSeconds(0.6);
    EXPECT_FALSE(bar->isStarsHUDShowing());
    bar->releaseHUDState(upper);
    advanceSeconds(0.6);
    EXPECT_TRUE(bar->isStarsHUDShowing() && bar->isLivesHUDShowing());
    EXPECT_FALSE(bar->isTokenHUDShowing()) << "tokens are still locked";
}

// The stars have to slide out before the lives slide in. At 0.3 seconds the second slide is still
// running, so a callback by then would have come too early.
TEST_F(NotificationStripTest, IsReadyAfterOneGroupHasLeftAndTheOtherHasArrived) {
    push(false, true);
    const auto state = make<HUDState>(nullptr, true, false);
    int ready = 0;
    bar->setCurrentHUDState(state);
    state->updateHUD([&] { ++ready; });
    advanceSeconds(0.3);
    EXPECT_EQ(ready, 0);
    advanceSeconds(0.3);
    EXPECT_EQ(ready, 1);
}

// A hole that is left clears the scheduler with the bar in mid-slide; a dialog over the map that waits for its own
// counters must still hear that they have come.
TEST_F(NotificationStripTest, IsReadyWhenAHoleClearsTheSchedulerInMidSlide) {
    // The two moments fall in the two slides: at 0.1 seconds the stars are leaving, at 0.3 the
    // lives are arriving.
    for (const double clearedAfter : {0.1, 0.3}) {
        SCOPED_TRACE(clearedAfter < 0.2 ? "as the stars leave" : "as the lives arrive");
        push(false, true);
        const auto state = make<HUDState>(nullptr, true, false);
        int ready = 0;
        bar->setCurrentHUDState(state);
        state->updateHUD([&] { ++ready; });
        advanceSeconds(clearedAfter);
        ASSERT_EQ(ready, 0);
        // Calls and listeners are both cleared, so neither a timer nor a frame listener of the
        // slide is left to finish it.
        TimeMan::clearAllCalls();
        TimeMan::clearAllListeners(false);
        advanceSeconds(1);
        // Exactly one: the callback is neither lost with the cleared calls nor given twice.
        EXPECT_EQ(ready, 1);
        EXPECT_TRUE(bar->isLivesHUDShowing());
        EXPECT_FALSE(bar->isStarsHUDShowing());
        // Released so that the second round does not begin with this state still held.
        bar->releaseHUDState(state);
    }
}

TEST_F(NotificationStripTest, AStateReleasedDuringItsHidePassShowsNothing) {
    push(false, true);
    const auto brief = make<HUDState>(nullptr, true, false);
    bar->setCurrentHUDState(brief);
    advanceSeconds(0.1);
    // A state with no counters takes over at 0.1 seconds, while the stars are still leaving for
    // the brief one. The lives that were to follow must then not come in.
    push(false, false);
    EXPECT_FALSE(bar->isTopHUDShowing());
}

TEST_F(NotificationStripTest, HoldsItsCountsWhileUpdatesAreOff) {
    const auto state = push(true, true);
    const int lives = PlayerItems::getLives();
    // From here the player's lives and the shown count part: the player loses two, the bar goes on
    // showing the old number.
    state->setAllowUpdates(false);
    PlayerItems::removeLives(2);
    EXPECT_EQ(bar->getLives(), lives);
    // Works on the shown count alone, even with updates off, and stops at 0 instead of going below
    // it.
    bar->decrementLives(99);
    EXPECT_EQ(bar->getLives(), 0);
    // The bar takes the player's count afresh and does not count on from the 0 it shows, hence
    // lives - 2.
    state->setAllowUpdates(true);
    stepFrames(2);
    EXPECT_EQ(bar->getLives(), lives - 2);
}

// The stars and the tokens side by side write a count as the player's language does, four digits as well.
TEST_F(NotificationStripTest, TheStarsAreCountedAsTheLanguageWritesNumbers) {
    // 1050 tells the three apart: English puts in a comma, German a point, and Spanish leaves four
    // digits unseparated.
    push(true, true);
    const struct {
        const char* locale;
        const char* written;
    } languages[] = {{"en-US", "1,050"}, {"de-DE", "1.050"}, {"es-ES", "1050"}};
    for (const auto& [locale, written] : languages) {
        SCOPED_TRACE(locale);
        LocalizedStrings::init(locale);
        bar->setStars(1050);
        const auto count = find("starsCount").as<GlimTextRendered>();
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), written);
        // The sum must not depend on how the count is written: 1050 + 2 is 1052 with a comma, a
        // point or neither.
        bar->addStars(2);
        EXPECT_EQ(bar->getStars(), 1052) << "counted on from what it shows";
    }
    LocalizedStrings::init("en-US");
}

// A banner that drops while the counters are still away, as the map fades in after the title's welcome, stands between
// them once they have slid in, narrower where a 4:3 screen leaves it less room, and not over the stars or the coin.
TEST_F(NotificationStripTest, ABannerThatDropsBeforeTheCountersStandsBetweenThemOnceTheyCome) {
    // The tokens' counter stays locked without these two settings, and the banner would have
    // nothing to its right to keep clear of.
    GameSettings::TokenUnlockHole = 1;
    Settings::setSeen(Settings::TUTORIAL_HARD_CURRENCY);
    TopBarMessageQueue::init();
    GenericNotification::queueGenericNotification("YOU ARE CONTINUING WITHOUT BACKUP!");
    advanceSeconds(0.1);
    ASSERT_FALSE(bar->roomBetweenCounters()) << "the counters are away as it drops";
    push(true, true);
    advanceSeconds(1);
    // A pair of edges: where the left counters end and where the tokens begin. It is empty as long
    // as the counters are away.
    const auto room = bar->roomBetweenCounters();
    ASSERT_TRUE(room && bar->isTokenHUDShowing());
    Ref<GlimElement> banner;
    for (const auto& child : stage->getLayerTop()->children()) {
        if (child.as<GenericNotification>()) banner = child;
    }
    ASSERT_TRUE(banner);
    // Measured on the pictures drawn, as the element's own box may differ from what the player
    // sees.
    const Rect drawn = picturesOf(banner);
    EXPECT_GE(drawn.x, room->first) << "over the lives and stars, which end at " << room->first;
    EXPECT_LE(drawn.right(), room->second) << "over the tokens, which begin at " << room->second;
    advanceSeconds(6);
}

// A plus sign stands at its counter's right end, as the art has it: beyond the heart or the coin and beyond the count.
TEST_F(NotificationStripTest, APlusSignStandsAtTheRightEndOfItsCounter) {
    GameSettings::TokenUnlockHole = 1;
    Settings::setSeen(Settings::TUTORIAL_HARD_CURRENCY);
    push(true, true);
    // With a life gone the lives can be added to, and the plus is looked for in that state.
    PlayerItems::removeLives(1);
    advanceSeconds(1.1);
    const struct {
        const char* plus;
        const char* count;
        Point icon;
    } counters[] = {{"livesPlus", "livesCount", bar->getLivesIconsPos()},
                    {"tokensPlus", "tokensCount", bar->getTokensIconPos()}};
    for (const auto& [plus, count, icon] : counters) {
        SCOPED_TRACE(plus);
        ASSERT_TRUE(find(plus) && find(plus)->visible());
        const Rect sign = picturesOf(find(plus));
        const Rect number = picturesOf(find(count));
        // The sign's middle is compared and not its left edge, so it may lap over the end of the
        // count by up to half its width.
        EXPECT_GE(sign.center().x, number.right()) << "on the count, which ends at " << number.right();
        EXPECT_GT(sign.x, icon.x + 20) << "on the icon, whose middle is at " << icon.x;
    }
}

TEST_F(NotificationStripTest, CountsDownToTheNextLifeAndCreditsIt) {
    push(true, true);
    const int lives = PlayerItems::getLives();
    const double starsX = bar->getStarsIconPos().x;
    PlayerItems::removeLives(1);
    // Taking the full wait off the due time gives the moment the life was lost, and 3500 ms after
    // it the next life is due. After 1.1 seconds some 2.4 are left, written as 00:02.
    PlayerItems::setTimeNextLife(
        Date{PlayerItems::getTimeNextLife()->milliseconds - PlayerItems::getTimeToRegenerateLife() + 3500});
    advanceSeconds(1.1);
    EXPECT_EQ(find("livesTime")->label(), "00:02");
    // The clock needs room beside the lives, so the stars move right while it runs and return to
    // the very same place once the life is credited.
    EXPECT_GT(bar->getStarsIconPos().x, starsX);
    advanceSeconds(4);
    EXPECT_EQ(bar->getLives(), lives);
    EXPECT_EQ(bar->getStarsIconPos().x, starsX);
}

TEST_F(NotificationStripTest, TakesOneTapASecond) {
    push(true, true);
    const Point heart = bar->getLivesIconsPos();
    const auto tapLives = [&] {
        tap(heart.x, heart.y);
        advanceSeconds(0.6);
    };
    // The taps fall at 0, 0.6 and 1.2 seconds. The second comes within a second of the first and
    // is dropped, the third is past it and opens the store again.
    tapLives();
    tapLives();
    EXPECT_EQ(screens.livesStores, 1);
    tapLives();
    EXPECT_EQ(screens.livesStores, 2);
}

TEST_F(NotificationStripTest, AFooterIconAnswersACompletedTapAndNotADragThatStartsOnIt) {
    bar->showFooter();
    // The mail icon is in the footer only while there is a message to read.
    Inbox::addPush(Value::Object{{"from", 7}, {"message", "Hello"}});
    advanceSeconds(1);
    // Taken after a second, when the icon has come to rest.
    const Point mail = find("mail")->localToGlobal();

    platform::pressPointer(mail);
    stepFrames(1);
    EXPECT_EQ(screens.mailboxes, 0) << "on the press";
    // Drags upwards 30 pixels a frame, to 300 from the icon, so that the release is far away from
    // where the press was.
    for (int step = 1; step <= 10; ++step) {
        platform::movePointer(mail - Point{0, 30.0 * step});
        stepFrames(1);
    }
    platform::releasePointer(mail - Point{0, 300});
    advanceSeconds(1.5);
    EXPECT_EQ(screens.mailboxes, 0) << "after the drag";

    tap(mail.x, mail.y);
    advanceSeconds(0.6);
    EXPECT_EQ(screens.mailboxes, 1);
}

TEST_F(NotificationStripTest, KeepsTheCoursePickerLastAndAnIconThatReturnsOnItsWayOut) {
    Settings::setSeen(Settings::TUTORIAL_COURSE_PICKER);
    bar->showFooter();
    EXPECT_FALSE(find("mail"));
    Inbox::addPush(Value::Object{{"from", 7}, {"message", "Hello"}});
    // The mail icon is added after the course picker and still has to stand to its left.
    EXPECT_LT(find("mail")->x(), find("courseMap")->x());

    // The map icon is there while the player is out of view. It is called in, sent away and called
    // back at 0.1 second steps, so the last call meets it on its way out; the removal already
    // begun must not take it.
    for (const bool visible : {false, true, false}) {
        screens.playerVisible = visible;
        bar->icons().updateLocate();
        advanceSeconds(0.1);
    }
    advanceSeconds(1);
    EXPECT_TRUE(find("map"));
    bar->hideFooter();
    advanceSeconds(1);
    EXPECT_FALSE(find("footer"));
}

TEST_F(NotificationStripTest, ASpentLifeLeavesTheCounterMidwayAndLandsWhereItLay) {
    push(true, true);
    const int lives = bar->getLives();
    // Needs no art: only its parent and position matter here.
    const auto heart = stage->getLayerMiddleUI()->addChild(make<GlimImage>(Ref<GlimTexture>()));
    heart->setPosition(500, 600);
    int done = 0;
    ConsumeHeartAnimation::consumeHeart(heart, {}, 1, 1, [&] { ++done; });
    // At 0.3 seconds the heart has not yet left the counter; at 1.3 it has, and has landed.
    advanceSeconds(0.3);
    EXPECT_EQ(bar->getLives(), lives);
    advanceSeconds(1);
    EXPECT_EQ(bar->getLives(), lives - 1);
    // Only the shown count goes down. The player's own lives are not touched by the animation.
    EXPECT_EQ(PlayerItems::getLives(), lives);
    // Whatever the flight does with the heart, it ends on the layer and at the place it started
    // from.
    EXPECT_EQ(heart->parent(), stage->getLayerMiddleUI().get());
    EXPECT_EQ(heart->position(), (Point{500, 600}));
    EXPECT_EQ(done, 1);

    // The way back ends with the heart off the stage. done is shared with the first flight, so 2
    // means one call from each.
    ConsumeHeartAnimation::restoreHeart(heart, 1, [&] { ++done; });
    advanceSeconds(1.2);
    EXPECT_FALSE(heart->parent());
    EXPECT_EQ(done, 2);
}

} // namespace
