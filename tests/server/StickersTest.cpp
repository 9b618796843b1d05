// Sticker sets on the server: drops, claims and the turn of the calendar.
#include "messages/proto/collections.pb.h"
#include "messages/proto/prizes.pb.h"
#include "server/ServerFixture.h"

namespace {

using Action = msg::GiveCollectionItem;

// Checks when sticker sets open, what a claim pays and what a new day does to them. The tests
// bring the player near the unlock hole with reach, then win the last hole by real requests
// through play. Each look at the sets asks the server again, so a set kept in a variable is a
// snapshot to compare with.
class Stickers : public ServerFixture {
protected:
    static constexpr int UNLOCK_HOLE = 28;

    // Returns a copy, as the reply that holds the list is gone when the call ends.
    auto sets() { return ask<msg::GetCollectionsReply>(msg::GetCollections()).collections(); }

    // Needs the sets to be open already: on an empty list there is no index 1.
    msg::CollectionSet dailySet() { return sets().Get(1); }

    int report(int action) {
        Action request;
        request.set_action(action);
        request.set_hole_id(UNLOCK_HOLE);
        return ask<msg::GiveCollectionItemReply>(request).items_size();
    }

    msg::ClaimPrizeReply claim(int setId) {
        msg::ClaimPrize request;
        request.set_reason(msg::ClaimPrize::COLLECTION);
        request.set_id(setId);
        return ask<msg::ClaimPrizeReply>(request);
    }

    // Packs hold three stickers.
    void completeDailySet(int times) {
        // The bound ends the loop if packs stop completing the set, and the check after it also
        // fails when a pack overshoots the count.
        for (int pack = 0; pack < 200 && dailySet().completed() < times; ++pack) give(3, 1);
        ASSERT_EQ(dailySet().completed(), times);
    }
};

TEST_F(Stickers, NothingDropsBeforeTheUnlockOrTwiceForOneDeed) {
    // Wins 1 to 25 are recorded and 26 is played, which leaves the player at 27, one short of the
    // unlock.
    reach(UNLOCK_HOLE - 2);
    play(UNLOCK_HOLE - 2, 3);
    EXPECT_TRUE(sets().empty());
    EXPECT_EQ(report(Action::TUTORIAL), 0);

    play(UNLOCK_HOLE - 1, 3);
    EXPECT_EQ(sets().size(), 6);
    EXPECT_EQ(report(Action::TUTORIAL), 1);
    EXPECT_EQ(report(Action::TUTORIAL), 0);

    send(gameStart(UNLOCK_HOLE));
    EXPECT_EQ(report(Action::EARN_HOLE_STAR_3), 1);
    EXPECT_EQ(report(Action::EARN_HOLE_STAR_3), 0);
    EXPECT_EQ(report(Action::PURCHASE_LEVEL_5), 0) << "only the server sees purchases";
}

TEST_F(Stickers, EachCompletionPaysOnceAndTheFirstPaysMore) {
    reach(UNLOCK_HOLE - 1);
    play(UNLOCK_HOLE - 1, 3);
    EXPECT_TRUE(claim(dailySet().id()).prize().empty());
    completeDailySet(2);
    const msg::CollectionSet before = dailySet();
    const int lives = info().lives();

    EXPECT_EQ(claim(before.id()).prize(0).quantity(), 3);
    EXPECT_EQ(claim(before.id()).prize(0).quantity(), 1);
    // Both completions are spent by now, so this third claim must add nothing: the lives rise by 3
    // + 1 = 4, and each sticker's count falls by 2, not 3.
    claim(before.id());
    EXPECT_EQ(info().lives(), lives + 4);
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(dailySet().items(index).quantity(), before.items(index).quantity() - 2);
}

TEST_F(Stickers, ASetStartsAfreshAndItsOldRunStaysUntilClaimed) {
    reach(UNLOCK_HOLE - 1);
    play(UNLOCK_HOLE - 1, 3);
    completeDailySet(1);
    // Kept now, because after the day turns dailySet answers with the new run.
    const int oldId = dailySet().id();
    const auto isListed = [&] { return std::ranges::count(sets(), oldId, &msg::CollectionSet::id) == 1; };

    now += DAY;
    EXPECT_EQ(dailySet().completed(), 0);
    EXPECT_TRUE(isListed());
    EXPECT_EQ(claim(oldId).prize_size(), 1);
    EXPECT_FALSE(isListed());
}

} // namespace
