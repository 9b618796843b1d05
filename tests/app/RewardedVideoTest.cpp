// Rewarded videos when the service misbehaves, and the completion prize that waits to be shown.
#include "app/GameFixture.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/TopBar.h"
#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/tournaments/TournamentEvent.h"
#include "pelmo/screens/tournament/NewTournamentGetMoreTickets.h"
#include "pelmo/screens/video/DailyVideoDashboard.h"
#include "pelmo/screens/video/RewardVideoPopup.h"
#include "pelmo/screens/video/RewardedVideoInterface.h"
#include "pelmo/ui/dialogs/NewDialogQueue.h"
#include "pelmo/ui/dialogs/SimpleTextDialogBase.h"
#include "platform/services/NativeExtension.h"
#include "platform/services/RewardedVideos.h"
#include "support/UiFixture.h"

namespace {

using namespace platform::RewardedVideos;
using namespace RewardedVideoInterface;

// It knows the hub's placements and the tournament's, and says what the test tells it to.
struct Puppet : platform::ExtensionContext {
    using ExtensionContext::postStatus;

    // Answers every call by name. "hubTokens" gives "{}", a known placement, and "nowhere" gives
    // "null". The last line is true for the availability question alone, so init, after posting
    // its status, returns false like the rest.
    Value call(const std::string& name, const Value::Array& arguments) override {
        if (name == "init") postStatus(AVAILABILITY_CHANGED, "true");
        if (name == "getPlacementInfo") {
            const std::string placement = arguments.at(0).asString();
            return placement.starts_with("hub") || placement.starts_with("Tournament") ? "{}" : "null";
        }
        return name == "isRewardedVideoAvailable";
    }
};

// Counts takes against releases, so 0 at the end means that each state taken was given back.
struct StateCounter : TopBar {
    void setCurrentHUDState(const Ref<HUDState>&) override { ++held; }
    void releaseHUDState(const Ref<HUDState>&) override { --held; }

    int held = 0;
};

class RewardedVideo : public GameFixture {
protected:
    RewardedVideo() {
        launch(30);
        // Hands out the fixture's own puppet, so a status that a test posts reaches the listener
        // that the game attached. It is installed before the intro plays.
        platform::NativeExtension::install(EXTENSION_ID, [this](const std::string&) { return service; });
        playIntro();
        advanceSeconds(3);
        DailyVideoManager::reloadDailyVideo();
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(runUntil([] { return playerCanGetVideo("hubTokens"); }));
    }

    // Plays the service's part: posts a status, then lets the game run. With 0 seconds the next
    // status follows directly.
    void tell(const char* code, const char* payload, double thenSeconds) {
        service->postStatus(code, payload);
        advanceSeconds(thenSeconds);
    }

    Ref<Puppet> service = make<Puppet>();
    int calls = 0;
    Callback<> count = [this] { ++calls; };
};

TEST_F(RewardedVideo, ARewardCountsWhenItIsGarbledOrALittleLate) {
    ASSERT_TRUE(showVideo("hubTokens", count));
    // A close without a reward is not final yet. One second later nobody has been answered, since
    // the reward may still be on its way.
    tell(CLOSED, "", 1);
    EXPECT_EQ(calls, 0);
    // The unreadable payload still counts as a reward, and it ends the wait at once: the answer is
    // there 0.1 seconds later.
    tell(REWARDED, "<garbled>", 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completedLastVideo());
    EXPECT_TRUE(log.contains("<garbled>"));

    ASSERT_TRUE(showVideo("hubTokens", count));
    // This time no reward follows. The asker is answered all the same once the wait runs out,
    // which happens within 2.2 seconds, and completedLastVideo tells the two outcomes apart.
    tell(CLOSED, "", 2.2);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(completedLastVideo());
}

TEST_F(RewardedVideo, AQueuedOfferWithoutAPrizeLetsTheQueueGoOn) {
    NewDialogQueue::unsuspendQueue();
    // The puppet answers "null" for this placement, so there is no prize to offer. The callback
    // has to come straight away, with no frame in between, and leave the queue free for the next
    // dialog.
    make<RewardVideoPopup>("nowhere", count)->queue();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SimpleTextDialogBase::queueBasic("Next", "In line")->showing());
}

// As the game does when it is sent to the background: the asker, a lost hole's retry for one, waits for the answer.
TEST_F(RewardedVideo, AnOfferClosedFromOutsideAnswersOnceItHasEnded) {
    const auto offer = [this](bool play) {
        make<RewardVideoPopup>("hubTokens", count)->show();
        advanceSeconds(1);
        if (play) tapElement("inst_okButton");
    };
    // The popup is reached through a weak reference, so this may be called only while an offer is
    // still alive.
    const auto closeOffer = [] { RewardVideoPopup::instance.lock()->close(); };

    offer(false);
    closeOffer();
    EXPECT_EQ(calls, 1) << "open";

    // Closed 0.1 seconds after the tap, before the video has begun: the asker gets one answer and
    // the video must not start afterwards.
    offer(true);
    advanceSeconds(0.1);
    closeOffer();
    advanceSeconds(1);
    EXPECT_EQ(calls, 2) << "flying out for its video";
    EXPECT_FALSE(pendingVideoShowing());

    offer(true);
    ASSERT_TRUE(runUntil(&pendingVideoShowing, 2));
    // Once the video is showing, closing the offer answers nobody. The answer waits for the video
    // to end, here with a close and no reward.
    closeOffer();
    EXPECT_EQ(calls, 2) << "its video showing";
    tell(CLOSED, "", 2.2);
    EXPECT_EQ(calls, 3);
}

TEST_F(RewardedVideo, AFailedVideoEndsTheVisitToTheDashboard) {
    static StateCounter bar;
    // The counter is static and keeps its value if the test is run again in the same process, so
    // it is reset here.
    bar.held = 0;
    TopBar::plug(bar);
    Settings::setSeenInfo(Settings::INFO_POPUP_DAILYVIDEO);
    DailyVideoDashboard::open(count);
    ASSERT_TRUE(runUntil(&DialogBase::isActive<DailyVideoDashboard>));
    advanceSeconds(2);
    tapElement("watch3");
    ASSERT_TRUE(pendingVideoShowing());
    // While the video is up, the visit is still unanswered and one top bar state is held.
    EXPECT_EQ(std::pair(calls, bar.held), std::pair(0, 1));

    tell(SHOW_FAILED, "no fill", 1);
    DialogBase::closeAll();
    // The failure must give one answer and release the state; closing what is left must not answer
    // a second time.
    EXPECT_EQ(std::pair(calls, bar.held), std::pair(1, 0));
}

// Closing the refill without the tickets for a hole offers a video, which pays the ticket that the server grants.
TEST_F(RewardedVideo, ATicketVideoIsOfferedWhenTheRefillIsClosedShort) {
    ASSERT_TRUE(runUntil([] { return TournamentEvent::getCurrentEvent() != nullptr; }));
    NewDialogQueue::unsuspendQueue();
    // One ticket below the cost, the smallest shortage that makes closing the refill count as
    // falling short.
    PlayerItems::setTickets(TournamentEvent::getTicketCost() - 1);
    NewTournamentGetMoreTickets::createAndShowUnique();
    ASSERT_TRUE(runUntil(&DialogBase::isActive<NewTournamentGetMoreTickets>));
    advanceSeconds(1);
    tapElement("close");
    ASSERT_TRUE(runUntil([] { return TolvanePelmo::GameStage->findChildByName("videoOffer") != nullptr; }));
    advanceSeconds(1);
    tapElement("inst_okButton");
    ASSERT_TRUE(runUntil(&pendingVideoShowing, 2));

    // The reward comes before the close here, with no time in between, so the close finds the
    // video already paid.
    tell(REWARDED, "{}", 0);
    tell(CLOSED, "", 2);
    ASSERT_TRUE(runUntil([] { return TolvanePelmo::GameStage->findChildByName("videoReward") != nullptr; }));
    // The tickets are the server's once more, and the view is counted.
    EXPECT_GE(PlayerItems::getTickets(), TournamentEvent::getTicketCost());
    EXPECT_EQ(DailyVideoManager::getDailyVideoForPlacement("TournamentStartNoTickets")->views_completed(), 1);
    advanceSeconds(1);
    tapElement("inst_button");
    // Taking the prize brings the tickets up to the cost, so the refill has no more reason to stay
    // and must go by itself.
    EXPECT_TRUE(runUntil([] { return !DialogBase::isActive<NewTournamentGetMoreTickets>(); }));
}

TEST_F(RewardedVideo, TheTokensOfTheBonusStayOutOfTheBalanceUntilItIsShown) {
    PlayerItems::setBucks(100);
    msg::Prize bonus;
    bonus.set_item_id(1);
    bonus.set_quantity(50);
    // Set twice on purpose: the 50 are held back once, so 100 becomes 50 and not 0.
    DailyVideoManager::setDailyCompletionPrize(bonus);
    DailyVideoManager::setDailyCompletionPrize(bonus);
    EXPECT_EQ(PlayerItems::getTokens(), 50);
    // The second call finds nothing waiting, so the balance returns to 100 and does not climb to
    // 150.
    DailyVideoManager::redeemDailyPrize();
    DailyVideoManager::redeemDailyPrize();
    EXPECT_EQ(PlayerItems::getTokens(), 100);
}

} // namespace
