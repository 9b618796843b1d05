// Activating buffs, their running out, the perks of the week, and what they do to lives.
#include "server/ServerFixture.h"

namespace {

constexpr int QUICK_LIVES = 10001;
constexpr int FREE_PLAY = 10005;
constexpr int DOUBLE_POINTS = 10007;
constexpr int NO_HAZARDS_FROM_HOLE_41 = 10029;
constexpr int INSTANT_EXTRA_CARD = 10118;

class ServerBoosts : public ServerFixture {
protected:
    // A refused activation shows as a reply without an activated buff, which gives false here.
    bool activate(int id) {
        msg::ActivateBuff request;
        request.set_buff_id(id);
        return ask<msg::ActivateBuffReply>(request).has_activated_buff();
    }
};

TEST_F(ServerBoosts, ABuffCostsOneItemEvenWhenRetriedAndRunsOut) {
    give(DOUBLE_POINTS, 2);
    EXPECT_TRUE(activate(DOUBLE_POINTS));
    now += 5000;
    // Five seconds on, this counts as a retry: it succeeds, but one of the two items stays and the
    // hour still runs from the first call.
    EXPECT_TRUE(activate(DOUBLE_POINTS));
    EXPECT_EQ(itemCount(DOUBLE_POINTS), 1);
    EXPECT_EQ(info().active_buffs(0).time_remaining(), 60 * MINUTE - 5000);

    // Now a further activation takes the second item. The 29 min 55 s left are not added to the
    // new hour, or the buff would outlast the last check.
    now += 30 * MINUTE;
    EXPECT_TRUE(activate(DOUBLE_POINTS));
    EXPECT_EQ(itemCount(DOUBLE_POINTS), 0);
    now += 59 * MINUTE;
    EXPECT_EQ(info().active_buffs_size(), 1);
    now += MINUTE;
    EXPECT_EQ(info().active_buffs_size(), 0);
}

TEST_F(ServerBoosts, OnlyAHeldAndUnlockedBuffStartsButAnInstantOneStartsByItself) {
    give(NO_HAZARDS_FROM_HOLE_41, 1);
    give(1002, 1);
    // The first is not held. The other two are, and a refusal must leave them in stock, so the
    // counts still sum to 2.
    for (const int id : {DOUBLE_POINTS, NO_HAZARDS_FROM_HOLE_41, 1002}) EXPECT_FALSE(activate(id)) << id;
    EXPECT_EQ(itemCount(NO_HAZARDS_FROM_HOLE_41) + itemCount(1002), 2);

    give(INSTANT_EXTRA_CARD, 1);
    EXPECT_EQ(itemCount(INSTANT_EXTRA_CARD), 0);
    ASSERT_EQ(info().active_buffs_size(), 1);
    EXPECT_EQ(info().active_buffs(0).id(), INSTANT_EXTRA_CARD);
}

TEST_F(ServerBoosts, BuffsHastenLivesAndWaiveThem) {
    for (int hole = 1; hole <= 9; ++hole) play(hole, 1);
    for (int loss = 0; loss < 3; ++loss) play(10, 0, loss);
    const int left = info().lives();
    ASSERT_LE(left, 2);

    give(FREE_PLAY, 1);
    activate(FREE_PLAY);
    // This loss would cost a life without the buff.
    play(10, 0);
    EXPECT_EQ(info().lives(), left);

    give(QUICK_LIVES, 1);
    activate(QUICK_LIVES);
    now += 11 * MINUTE;
    EXPECT_EQ(info().lives(), left + 2);
}

TEST_F(ServerBoosts, TheWeekendPerkIsAnnouncedOnlyThenAndOnlyPastItsHole) {
    const auto perks = [this] { return ask<msg::GetActivePerksReply>(msg::GetActivePerks()).perks(); };
    now += DAY; // Saturday, 08:00.
    EXPECT_TRUE(perks().empty());
    for (int hole = 1; hole <= 19; ++hole) play(hole, 3);
    EXPECT_EQ(play(20, 1).perks_size(), 1);
    // From Saturday 08:00 to Monday 00:00 is 16 + 24 = 40 hours, so Monday 08:00 below is past the
    // end.
    EXPECT_EQ(perks().at(0).time_remaining(), 40 * 60 * MINUTE);
    now += 2 * DAY;
    EXPECT_TRUE(perks().empty());
}

} // namespace
