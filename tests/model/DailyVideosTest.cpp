// The day's rewarded videos as the server grants them, and the completion bonus held back until it is shown.
#include "PlayerFixture.h"

#include "pelmo/model/daily/DailyVideoManager.h"
#include "pelmo/model/player/Wallet.h"

using namespace DailyVideoManager;

namespace {

using DailyVideos = PlayerFixture;

// Hands the manager an info as if the server had sent it. Each info replaces the one before as a
// whole, so a test must repeat every field it still relies on.
void serverGrants(std::string_view info) {
    onReloadDailyVideo(msg::fromJson<msg::DailyVideoInfo>(info));
}

// A completion bonus in tokens, the kind whose amount is taken off the shown balance until the
// bonus is redeemed.
msg::Prize tokens(int quantity) {
    msg::Prize prize;
    prize.set_type(msg::Prize::COINS);
    prize.set_item_id(1);
    prize.set_quantity(quantity);
    return prize;
}

} // namespace

TEST_F(DailyVideos, EachTypeHasOneLineAndAPlacementOnlyTheViewsOfItsLine) {
    EXPECT_EQ(getDailyProgress(), std::nullopt) << "nothing before the first info";
    serverGrants(R"({"video": [
        {"type": 3, "views_total": 1, "views_completed": 0, "reward_quantity": 5, "placements": ["hubTokens"]},
        {"type": 3, "views_total": 3, "views_completed": 1, "daily_views_required": 3, "reward_quantity": 8,
         "placements": ["hubTokens", "FreeLives"]},
        {"type": 1, "views_total": 2, "views_completed": 2, "daily_views_required": 2, "placements": ["hubPowerup"]},
        {"type": 6, "views_total": 4, "views_completed": 0}]})");

    EXPECT_EQ(getDailyVideoForPlacement("hubTokens")->reward_quantity(), 8) << "the later line of a type";
    EXPECT_EQ(getTypeByPlacement("FreeLives"), 3);
    // Placement names are matched by exact case, and -1 stands for no match.
    EXPECT_EQ(getTypeByPlacement("freelives"), -1);
    EXPECT_EQ(getTypeByPlacement(""), -1);
    EXPECT_TRUE(canViewVideoByPlacement("FreeLives"));
    EXPECT_FALSE(canViewVideoByPlacement("hubPowerup")) << "its views are used up";
    EXPECT_FALSE(canViewVideoByPlacement("RetryMoreLives"));
    // The -1 matters because a failed placement lookup returns it, and a caller may pass it
    // straight on. Type 2 is a plausible number that has no line in this info.
    for (const int type : {0, -1, 2}) EXPECT_FALSE(canViewVideoByType(type)) << type;

    // Views used count whole, even beyond what a line requires.
    const auto progress = getDailyProgress();
    ASSERT_TRUE(progress);
    // Type 3 gives 1 view of 3 required and type 1 gives 2 of 2, which makes 3 of 5. Type 6
    // requires none and adds nothing, and the replaced first line of type 3 does not count.
    EXPECT_EQ(std::pair(progress->complete, progress->required), std::pair(3, 5));
    EXPECT_EQ(getRewardDescription(3), "Get 8 tokens!");
    // Type 6 came without a reward quantity, so there is nothing to describe.
    EXPECT_EQ(getRewardDescription(6), "");

    // Absent fields fall back to their defaults, not to the last info's.
    serverGrants(R"({"chance_for_plus5": 100, "daily_completion_bonus_itemid": 1, "monetizer": true})");
    // This info has no video list, so the placements of the last one are gone.
    EXPECT_EQ(getTypeByPlacement("hubTokens"), -1);
    EXPECT_EQ(std::pair(getDailyCompletionBonusID(), getMonetizer()), std::pair(1, true));
    serverGrants("{}");
    EXPECT_EQ(std::pair(getDailyCompletionBonusID(), getMonetizer()), std::pair(-1, false));
}

TEST_F(DailyVideos, ThePlusFiveVideoIsDrawnByItsChanceWhileItsLineHasViews) {
    serverGrants(
        R"({"chance_for_plus5": 100, "video": [{"type": 6, "views_total": 1, "placements": ["ingamePlus5"]}]})");
    // The draw is random, so a single one would prove little. At a chance of 100 every draw must
    // succeed.
    for (int draw = 0; draw < 20; ++draw) ASSERT_TRUE(canPlayerWatchPlus5RandomVideo());
    serverGrants(R"({"video": [{"type": 6, "views_total": 1, "placements": ["ingamePlus5"]}]})");
    // The line still has its view. The missing chance alone turns the video off, as the 100 from
    // the info before is not kept.
    for (int draw = 0; draw < 20; ++draw) ASSERT_FALSE(canPlayerWatchPlus5RandomVideo());
    // The chance is back at 100, but 1 of 1 views is used.
    serverGrants(R"({"chance_for_plus5": 100, "video": [{"type": 6, "views_total": 1, "views_completed": 1}]})");
    EXPECT_FALSE(canPlayerWatchPlus5RandomVideo());
}

// A newer bonus gives the tokens of the one it replaces back; tokens that moved meanwhile are left to the server.
TEST_F(DailyVideos, TheTokensOfAReplacedOrMovedBonusAreGivenBackOnlyWhenTheyAreStillOut) {
    PlayerItems::setBucks(100);
    // The tokens are held back as soon as the bonus is set: 100 - 50 = 50.
    setDailyCompletionPrize(tokens(50));
    EXPECT_EQ(PlayerItems::getTokens(), 50);
    // The first bonus returns its 50 before the new one takes 20: 50 + 50 - 20 = 80. Redeeming
    // then returns the 20 and restores 100.
    setDailyCompletionPrize(tokens(20));
    EXPECT_EQ(PlayerItems::getTokens(), 80);
    EXPECT_EQ(getDailyCompletionPrize()->quantity(), 20);
    redeemDailyPrize();
    EXPECT_EQ(PlayerItems::getTokens(), 100);

    setDailyCompletionPrize(tokens(50));
    // The balance goes from 50 to 40 while the bonus is out, so it no longer matches what was left
    // when the bonus was set.
    PlayerItems::removeBucks(10);
    redeemDailyPrize();
    // Nothing is added, for 90 here would mean that the 50 were given back on top of a balance
    // that had moved. The bonus itself is still cleared, so it cannot be redeemed twice.
    EXPECT_EQ(PlayerItems::getTokens(), 40);
    EXPECT_EQ(getDailyCompletionPrize(), std::nullopt);
}
