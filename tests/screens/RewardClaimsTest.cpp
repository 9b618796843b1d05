// Rewards claimed from their reward screen, against the server, by real taps: a friend's life and a notification's
// prize.
#include "base/Json.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/session.pb.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/inbox/Inbox.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/net/ServerError.h"
#include "pelmo/screens/rewards/RewardScreen_v2.h"
#include "support/SignedInFixture.h"
#include "support/UiFixture.h"

namespace {

// 604,800 seconds, by which the second refusal lets its gift grow old.
constexpr double WEEK_SECONDS = 7 * 24 * 3600;

// Claims go through the real button: open() hangs a callback on the claim that writes to heard,
// and claim() taps and waits for heard to change.
class RewardClaims : public WithUi<SignedInFixture> {
protected:
    // A life that another player sends to this one: its gift id.
    int lifeFrom(const std::string& giver) {
        // Kept before the switch, since account.current then stands for the giver.
        const std::string me = account.current.zezeID;
        switchPlayer(giver);
        msg::SendGift gift;
        gift.mutable_player_to()->set_user_id(me);
        gift.mutable_player_to()->set_user_id_type(msg::UserID::ZEZEID);
        gift.set_type(msg::Gift::LIVES);
        EXPECT_FALSE(ask(gift).error);
        // Gift requests are asked for as the receiver, so the player is switched back first. The
        // gift's id is taken from that list.
        switchPlayer(me);
        const auto gifts = ask(msg::GetGiftRequests());
        if (gifts.error) ADD_FAILURE() << gifts.error->type << " " << gifts.error->errorID;
        if (!gifts.reply) return -1;
        for (const msg::Gift& sent : gifts.reply->gifts()) {
            if (sent.player_from().user_id() == giver && sent.state() == msg::Gift::SENT) return sent.gift_id();
        }
        // Records a failure but does not stop the test, which goes on with -1 as the id.
        ADD_FAILURE() << "no life from " << giver;
        return -1;
    }

    // Taps the claim, and gives what the claim callback heard: the error id, 0 for none, -1 for no call.
    int claim() {
        // Reset before each tap, so that a second claim waits for its own answer and does not take
        // the last one for it.
        heard = -1;
        advanceSeconds(1);
        tapElement("inst_button");
        waitFor([&] { return heard != -1; });
        advanceSeconds(0.5);
        return heard;
    }

    // Overwrites any onClaimPrize that the claim brought. The callback writes to this fixture, so
    // the screen's claim must be answered while the test lives.
    Ref<RewardScreen_v2> open(RewardClaim claim) {
        claim.onClaimPrize = [this](const ServerError* error) { heard = error ? error->errorID : 0; };
        return RewardScreen_v2::show(std::move(claim));
    }

    // FRIEND_GIFT in the notification's place marks the claim as a friend's gift, and giftId says
    // which one.
    Ref<RewardScreen_v2> openGift(int giftId) {
        return open({.notificationId = RewardClaim::FRIEND_GIFT,
                     .itemID = 0,
                     .title = "Daisy",
                     .text = L["HAS_SENT_LIFE"],
                     .giftId = giftId});
    }

    Ref<GlimElement> button() const { return stage->findChildByName("inst_button"); }

    int heard = -1;
};

TEST_F(RewardClaims, ARefusedLifeSaysWhyAndOnlyAFailureMayBeTriedAgain) {
    // The player's lives are full from the start.
    const int full = lifeFrom("bob");
    // Sent before the loop, so that the week skipped there passes for this gift too.
    const int stale = lifeFrom("eve");
    struct Refusal {
        int giftId;
        double secondsBefore;
        int error;
        std::string caption;
        bool mayRetry;
    };
    // The order matters, since skipped time adds up: the first gift is claimed fresh, the second a
    // week later. The lives are still full then, yet the answer expected is the expiry. The third
    // id is a literal, not one from lifeFrom.
    for (const auto& [giftId, secondsBefore, error, caption, mayRetry] :
         {Refusal{full, 0, msg::ErrorReply::FULL, "FULL", false},
          Refusal{stale, WEEK_SECONDS, msg::ErrorReply::GIFT_EXPIRED, "EXPIRED", false},
          Refusal{4242, 0, msg::ErrorReply::INVALID_DATA, "ERROR", true}}) {
        skipSeconds(secondsBefore);
        const auto screen = openGift(giftId);
        EXPECT_EQ(claim(), error) << caption;
        EXPECT_EQ(button()->label(), L[caption]);
        EXPECT_EQ(button()->interactive(), mayRetry) << caption;
        EXPECT_FALSE(screen->prizeDistributed) << caption;
        if (mayRetry) {
            // As claim() sets heard back to -1, the same error here means that the second tap
            // brought a second answer.
            EXPECT_EQ(claim(), error) << "tried again";
        }
        screen->close();
        advanceSeconds(1);
        EXPECT_FALSE(DialogBase::isActive());
    }
}

TEST_F(RewardClaims, AClaimedPrizeMarksItsNotificationAndStaysOpenUntilClosed) {
    // The gophers welcome a new player with a present of tokens.
    const auto gameData = ask(msg::GetGameData()).reply;
    ASSERT_TRUE(gameData);
    const std::vector<msg::Notification> notifications(gameData->notifications().begin(),
                                                       gameData->notifications().end());
    // The inbox must know the notification before the claim, as its entry is looked up there
    // afterwards.
    Inbox::setNotifications(notifications);
    const auto present = std::ranges::find_if(notifications, [](const msg::Notification& entry) {
        // Data that does not parse becomes an empty Value without the key, so such an entry is
        // passed over and does not end the search.
        return Json::parse(entry.message_data()).value_or(Value()).has("gift_amount");
    });
    ASSERT_NE(present, notifications.end());
    const int amount = Json::parseOrThrow(present->message_data())["gift_amount"].asInt();
    // Read before the claim, as the check is on the difference: 100 tokens and a present of 5 must
    // make 105.
    const int tokens = PlayerItems::getTokens();

    const auto screen = open({.notificationId = present->id(), .itemID = 1, .quantity = amount});
    const auto pictures = screen->findChildByName("prizePictures").as<GlimElementContainer>();
    ASSERT_GT(pictures->numChildren(), 0);
    EXPECT_EQ(claim(), 0);
    // Gives the pictures time to change after the claim, so that the count below is the lasting
    // one.
    advanceSeconds(3);
    EXPECT_GT(pictures->numChildren(), 0) << "the count's badge stands on an empty panel";
    EXPECT_EQ(PlayerItems::getTokens(), tokens + amount);
    EXPECT_TRUE(screen->prizeDistributed);
    EXPECT_EQ(button()->label(), L["PRIZE_CLAIMED"]);
    EXPECT_FALSE(button()->interactive());
    // Looked up again in the inbox, because present points into the test's own list, which the
    // claim does not touch.
    const Value data = Inbox::dataOf(*Inbox::getNotificationByReplyId(present->id()));
    EXPECT_EQ(data["claimed"].asInt(), 1);
    EXPECT_EQ(data["body"].asString(), L["NOTIFICATION_PRIZE_CLAIMED"]);
    EXPECT_TRUE(Inbox::hasViewedNotification(present->id()));
    EXPECT_TRUE(DialogBase::isActive());

    screen->close();
    advanceSeconds(1);
    EXPECT_FALSE(DialogBase::isActive());
}

} // namespace
