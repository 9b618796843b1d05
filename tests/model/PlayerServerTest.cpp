// Taking over what the server says, and staying in step with the game's own server.
#include "PlayerFixture.h"

#include "messages/ScoreChecksum.h"
#include "messages/proto/game_data.pb.h"
#include "messages/proto/gifts.pb.h"
#include "messages/proto/play.pb.h"
#include "messages/proto/prizes.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/model/player/PlayerItemsEvent.h"
#include "pelmo/model/products/InAppPurchase.h"
#include "support/SignedInFixture.h"
#include "support/StalledDisk.h"

using namespace PlayerItems;
using testing::ElementsAre;

namespace {

using PlayerInfoUpdate = PlayerFixture;

// Here the player's model runs against the game's own server, so a test can compare what the
// client believes it holds with what the server answers.
class PlayerOnServer : public WithPlayer<SignedInFixture> {
protected:
    // Gathers what the server has still to confirm and forgets none of it, so that two calls with
    // no change in between send the same purchases under the same keys.
    static msg::GetGameData report() {
        msg::GetGameData request;
        for (const int item : getUsedPurchasedList()) request.add_items_used(item);
        for (const auto& purchase : getPurchases()) *request.add_purchases() = purchase;
        request.set_lives_escrow(getLivesEscrow());
        return request;
    }

    // The callback writes to a local variable, so this must not return before the callback has
    // run.
    void refreshAndWait() {
        bool done = false;
        refresh([&] { done = true; });
        waitFor([&] { return done; });
    }

    // Won on the server, up to the hole where the shuffle unlocks and the server sells it.
    void reachTheShuffle() {
        constexpr int SHUFFLE_UNLOCKS = 6;
        constexpr int ENOUGH_FOR_THREE_STARS = 80'000;
        // Holes 1 to 5 are won in order, each by a start and an end that the server must accept,
        // which leaves hole 6 as the next.
        for (int hole = 1; hole < SHUFFLE_UNLOCKS; ++hole) {
            msg::GameStart start;
            start.set_hole_id(hole);
            start.set_version(msg::CLIENT_BUILD);
            ASSERT_TRUE(ask(start).reply);
            msg::GameEnd end;
            end.set_hole_id(hole);
            end.set_stars(3);
            end.set_score(ENOUGH_FOR_THREE_STARS);
            end.set_met_objective(true);
            end.set_met_challenge(true);
            msg::setChecksum(end, ENOUGH_FOR_THREE_STARS);
            ASSERT_TRUE(ask(end).reply);
        }
    }
};

} // namespace

TEST_F(PlayerInfoUpdate, ReplacesWhatIsConfirmedAndKeepsWhatIsNot) {
    serverSays(R"({"inventory": [{"item_id": 1002, "quantity": 4}], "wizzle_tag": "Birdie", "player_mode": 2,
                   "bonus_stars": 3, "granted_tickets": 2, "tickets": 9, "num_gift_requests": 5})");
    // One item and five tokens that the server has not confirmed; they must survive the next
    // message.
    addItemToInventory(1002);
    addBucks(5);
    serverSays(R"({"coins": 12.9, "lives": 3, "timedelta_to_next_life": 600000, "unlock_bits": -2147483648})");
    // The 12.9 coins count as 12, and the 5 unconfirmed ones come on top: 17. The four items of
    // the first message are gone, since the second lists none, and the one added here stays.
    EXPECT_EQ(std::tuple(getTokens(), getLives(), getInventoryItemCount(1002)), std::tuple(17, 3, 1));
    EXPECT_EQ(getTimeNextLife(), inMilliseconds(10 * MINUTE));
    // Left out of the second message, the tag, the mode, the bonus stars and the granted tickets
    // keep their values, whereas the tickets and the gift requests fall to 0. The 8 is the top
    // four bits of the unlock bits, 0x80000000.
    EXPECT_EQ(std::tuple(getWizzleTag(), playerMode(), getBonusStars(), getGrantedTickets()),
              std::tuple("Birdie", 2, 3, 2));
    EXPECT_EQ(std::tuple(getTickets(), NumGiftRequestsLeft, getNumPermanentRudorodas()), std::tuple(0, 0, 8));

    // Under this setting the client's count of lives wins: the server's 1 is ignored and the
    // countdown runs on.
    applySettings(R"({"ClientLifeAuthority": true})");
    serverSays(R"({"lives": 1})");
    EXPECT_EQ(getLives(), 3);
    EXPECT_TRUE(getTimeNextLife());
}

// The server's balance holds the grant already, so that its announcement must not add it a second time; a grant of
// a later batch still comes on top.
TEST_F(PlayerInfoUpdate, CountsAnOfflineGrantThatIsStillToBeAnnouncedOnce) {
    setBucks(670);
    deltaTokens = 35;
    serverSays(R"({"coins": 705})");
    clearDeltaTokens();
    EXPECT_EQ(getTokens(), 705);

    deltaTokens = 35;
    serverSays(R"({"coins": 705})");
    // Of these 45 the balance of 705 holds 35, so folding adds only the 10 that came after it:
    // 715. Folding again adds nothing.
    deltaTokens += 10;
    clearDeltaTokens();
    EXPECT_EQ(getTokens(), 715);
    clearDeltaTokens();
    EXPECT_EQ(getTokens(), 715);
}

TEST_F(PlayerInfoUpdate, BringsBackTheDevicesHolesButNotItsWallet) {
    reachHole(4);
    setBucks(1000);
    addPurchase("shuffle");
    LocalStorage::backupUserData();
    serverSays(R"({"coins": 200, "lives": 2})");
    setHolesPlayed({});
    // The backup was made with 1000 tokens and three holes completed. Only the holes come back:
    // the tokens are the server's 200 less the 50 of the unreported purchase.
    LocalStorage::updateProgress();

    EXPECT_EQ(getHighestHoleCompleted(), 3);
    EXPECT_EQ(std::tuple(getTokens(), getEscrowTokens(), getLives()), std::tuple(150, -50, 2));
    EXPECT_EQ(getPurchases().size(), 1u) << "still to be reported";
}

TEST_F(PlayerInfoUpdate, ReadsTheDailyLadder) {
    serverSays(R"({"daily_reward_tally": 4, "daily_reward_index": 1,
                   "daily_rewards": [{"type": 5}, {"type": 1, "quantity": 25}, {"type": 4}, {"type": 7}]})");
    EXPECT_EQ(getDailyReward()->quantity(), 25);
    EXPECT_EQ(std::tuple(getDailyRewardNextPrize(), getDailyRewardNextBigPrize()), std::tuple(1, 2));
    // Without a list of rewards there is nothing to point at: the index falls to 0 instead of the
    // 2 that was sent, and the next prize is -1.
    serverSays(R"({"daily_reward_tally": 9, "daily_reward_index": 2})");
    EXPECT_EQ(getDailyReward(), nullptr);
    EXPECT_EQ(std::tuple(DailyRewardConsecutiveTally, DailyRewardIndex, getDailyRewardNextPrize()),
              std::tuple(4, 0, -1));
}

TEST_F(PlayerInfoUpdate, PutsGiftsOnTheServersClock) {
    // The server gives times relative to its present, so -5000 means five seconds ago. A gift
    // without an expiry gets 365 days, and a missing time of last change stays 0 instead of
    // becoming the present.
    setGifts({msg::fromJson<msg::Gift>(R"({"gift_id": 7, "state": 2, "time_requested": -5000})")});
    EXPECT_TRUE(hasGifts());
    EXPECT_EQ(getGift(7)->expires_in(), inMilliseconds(31'536'000'000).milliseconds);
    EXPECT_EQ(getGift(7)->time_requested(), inMilliseconds(-5000).milliseconds);
    EXPECT_EQ(getGift(7)->time_last_change(), 0);
}

TEST_F(PlayerInfoUpdate, OffersABundleFromItsHoleUntilItsEnd) {
    EXPECT_THAT(getTokenStoreOffers(), ElementsAre("_b", "_c", "_e"));
    auto segment = msg::fromJson<msg::SegmentReply>(R"({"store": 3, "bundle_info": {"bundle_offer_sku": "joker"}})");
    // The offer ends at this very moment, which still counts as current until stepFrames lets the
    // clock pass it.
    segment.mutable_bundle_info()->set_bundle_offer_expiration(static_cast<double>(inMilliseconds(0).milliseconds));
    reachHole(7);
    setSegmentData(segment);
    EXPECT_THAT(getPowerupStoreOffers(), ElementsAre("", "_c", "_e"));
    EXPECT_FALSE(isOfferCurrent());

    reachHole(8);
    setSegmentData(segment);
    // Only group B gets the variant with the suffix; a and the unknown z both fall back to the
    // plain product.
    for (const auto& [group, sku] : {std::pair{"a", "joker"}, {"B", "joker_b"}, {"z", "joker"}}) {
        applySettings(std::string(R"({"SegmentedBundleGroup": ")") + group + "\"}");
        EXPECT_EQ(getBundleOfferSku(), sku);
    }
    stepFrames();
    EXPECT_EQ(getBundleOfferSku(), "");
}

TEST_F(PlayerOnServer, AgreesAfterAReportThatWasSentTwice) {
    reachTheShuffle();
    ask(msg::GetAuthenticationIncentive());
    refreshAndWait();
    const int tokens = getTokens();
    ASSERT_GE(tokens, 240);

    // Within one millisecond.
    InAppPurchase::buyProduct("shuffle");
    // The same product again at the same time needs a key of its own, or the server would drop it
    // as a purchase sent twice.
    InAppPurchase::buyProduct("shuffle");
    InAppPurchase::buyProduct("shuffle_b");
    useItem(1005);
    const auto holdings = [] { return std::tuple(getTokens(), getInventoryItemCount(1005)); };
    // 50 + 50 + 140 tokens are spent on 1 + 1 + 3 items, one of which is used.
    EXPECT_EQ(holdings(), std::tuple(tokens - 240, 4));

    // The reply is thrown away as if it had been lost, so after the restart the same purchases are
    // reported again.
    ask(report());
    restart();
    const auto answer = ask(report());
    ASSERT_TRUE(answer.reply);
    // Folding what was pending must not change the totals, nor may the server's own figures that
    // then replace them; a purchase counted twice would show in either step.
    clearEscrow(false);
    EXPECT_EQ(holdings(), std::tuple(tokens - 240, 4));
    updateFromPlayerInfo(answer.reply->player_info());
    EXPECT_EQ(holdings(), std::tuple(tokens - 240, 4));
    EXPECT_TRUE(getPurchases().empty());
}

TEST_F(PlayerOnServer, APurchaseOutlivesARunThatEndsBeforeItsHoleIsAnswered) {
    reachTheShuffle();
    ask(msg::GetAuthenticationIncentive());
    refreshAndWait();
    const int tokens = getTokens();
    ASSERT_GE(tokens, 50);
    InAppPurchase::buyProduct("shuffle");
    // Copied now, because forgetPurchases is given exactly this list later on.
    const std::vector<msg::TokenProductPurchase> carried = getPurchases();
    // The first move of a hole, whose start carries the purchase; the run ends before the server answers it.
    clearEscrow(false, true);
    restart();
    const auto answer = ask(report());
    ASSERT_TRUE(answer.reply);
    updateFromPlayerInfo(answer.reply->player_info());
    EXPECT_EQ(std::tuple(getTokens(), getInventoryItemCount(1005)), std::tuple(tokens - 50, 1));

    // The answer to that start forgets what it carried, and nothing bought since.
    InAppPurchase::buyProduct("defuser");
    forgetPurchases(carried);
    ASSERT_EQ(getPurchases().size(), 1u);
    EXPECT_EQ(getPurchases()[0].sku(), "defuser");
}

TEST_F(PlayerOnServer, ClaimsAPrizeOnceTheServerCanBeReached) {
    const auto waiting = ask(report()).reply->unclaimed_prizes();
    setUnclaimedPrizes({waiting.begin(), waiting.end()});
    ASSERT_TRUE(hasUnclaimedRatePrize());

    ServerGate::disconnect();
    bool failed = false;
    // A claim that cannot reach the server ends with a null reply, and the prize must stay
    // claimable.
    claimPrize(waiting[0].reason(), waiting[0].id(), [&](const msg::ClaimPrizeReply* reply) { failed = !reply; });
    waitFor([&] { return failed; });
    EXPECT_TRUE(hasUnclaimedRatePrize());

    ASSERT_TRUE(signIn());
    int claimedReason = 0;
    // What a run killed as the claim shows would find: the prize, though the disk was slow.
    Value found;
    TolvanePelmo::Singleton().keep(
        TolvanePelmo::Singleton().addEventListener("RewardClaimed", [&](const PlayerItemsEvent& event) {
            claimedReason = event.Data.Reason;
            // Read inside the event, so the item has to be on the disk before the claim is
            // announced.
            found = storeOnDisk();
        }));
    {
        const StalledDisk disk;
        claimRatePrize();
        waitFor([&] { return claimedReason == msg::ClaimPrize::RATED; });
    }
    EXPECT_FALSE(hasUnclaimedRatePrize());
    ASSERT_TRUE(found["playerInfo"].bytes());
    // The model is emptied and refilled from the bytes seen at that moment, which shows that they
    // held the item. The restart and the refresh then must not add a second one.
    clear();
    load(*found["playerInfo"].bytes());
    EXPECT_EQ(getInventoryItemCount(1009), 1);
    restart();
    EXPECT_EQ(getInventoryItemCount(1009), 1);
    refreshAndWait();
    EXPECT_EQ(getInventoryItemCount(1009), 1);
}

TEST_F(PlayerOnServer, AsksForProductsAtMostEveryFiveMinutes) {
    int replies = 0;
    const auto update = [&] { InAppPurchase::updateStoreProducts(true, [&] { ++replies; }); };
    update();
    waitFor([&] { return replies == 1; });
    EXPECT_TRUE(InAppPurchase::Initted());
    update();
    // Within the five minutes the callback runs before the call returns, with no wait for the
    // server.
    EXPECT_EQ(replies, 2);
    skipSeconds(300);
    update();
    // Once 300 seconds have passed the server is asked again, so the third reply is not there yet
    // when the call returns.
    EXPECT_EQ(replies, 2);
    waitFor([&] { return replies == 3; });
}
