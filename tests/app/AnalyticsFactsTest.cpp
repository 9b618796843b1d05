// What analytics events tell of the player, the hole in play and the mail.
#include "pelmo/app/EventFactsPort.h"

#include "messages/proto/common.pb.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/player/PlayerItems.h"
#include "pelmo/native/EventUtils.h"
#include "pelmo/rules/MiniLog.h"
#include "support/TableFixture.h"

#include <gmock/gmock.h>

using namespace Table;

namespace {

// Checks the fields that EventUtils puts into analytics events against a hole, an inventory and
// prizes set up by each test. The fixture plugs in its own facts port, and the tests then call the
// builders directly and compare single fields, many of which are texts rather than numbers.
class AnalyticsFacts : public TableFixture {
protected:
    // Members are built before the constructor's body runs, so the port already exists when it is
    // plugged in.
    AnalyticsFacts() { EventFacts::plug(facts); }

    EventFactsPort facts;
};

} // namespace

TEST_F(AnalyticsFacts, TheRollUpFollowsTheHoleInPlay) {
    // With no hole in play the ID is the text "0", and the roll-up returns the given fields with
    // nothing added.
    EXPECT_EQ(EventUtils::getCurrentHoleID(), "0");
    EXPECT_EQ(EventUtils::buildGamePlayRollUp(Value::Object{{"extra", 1}}), (Value::Object{{"extra", 1}}));

    const auto board = startHole({.tableaux = {"KD 9C 8C", "5H"}, .pile = "QC 10S"});
    // Playing KD leaves 9C and 8C in the first tableau, hence cards_left of 2: the 5H of the
    // second is not counted. The click on 8C is the one mistake.
    play("KD");
    board->cardClicked(card("8C"));
    advanceSeconds(1);

    const Value rollUp = EventUtils::buildGamePlayRollUp(Value::Object{{"cards_left", "mine"}, {"extra", 1}});
    EXPECT_EQ(rollUp["extra"], 1);
    EXPECT_EQ(rollUp["hole"], board->Hole->id());
    EXPECT_EQ(rollUp["tableau"], 1);
    EXPECT_EQ(rollUp["cards_left"], 2) << "the roll-up wins over an extra field";
    EXPECT_EQ(rollUp["mistakes"], 1);
    EXPECT_EQ(rollUp["score"], board->TotalScore());
    EXPECT_EQ(rollUp["challenge_name"], "cleartab");
    EXPECT_EQ(rollUp["challenge_completed"], false);
    EXPECT_EQ(rollUp["hazards_left"], "0");
    EXPECT_EQ(rollUp["quest_hole"], "0");
    EXPECT_EQ(EventUtils::getCurrentHoleID(), std::to_string(board->Hole->id()));

    // Set by hand, so the average does not depend on the play above: 7 cards in 2 streaks make
    // 3.5, which is reported as "3".
    board->Minilog->NumStreakCards = 7;
    board->Minilog->NumStreaks = 2;
    const Value streaks = EventUtils::buildStreakEvent();
    EXPECT_EQ(streaks["hole_status"], MiniLog::HOLE_STATUS_COMPLETE);
    EXPECT_EQ(streaks["avarage_streak"], "3");
    EXPECT_EQ(streaks["super_streak_array"], "14");
}

TEST_F(AnalyticsFacts, TheInventoryCountsWhatThePlayerHolds) {
    PlayerItems::addItemToInventory(1009, 2);
    // With as many lives as can be earned there is none to wait for, so time_to_life is left out;
    // taking one life away below brings it back.
    PlayerItems::setLives(PlayerItems::getNumLivesCanEarn());
    Value fields = EventUtils::buildPowerupInventory();
    EXPECT_EQ(fields["jokers"], 2);
    EXPECT_EQ(fields["mulligans"], 0);
    EXPECT_EQ(fields["lives"], PlayerItems::getNumLivesCanEarn());
    EXPECT_EQ(fields["life_bank"], 0);
    EXPECT_FALSE(fields.has("time_to_life"));
    EXPECT_FALSE(fields.has("buffs"));

    PlayerItems::removeLives(1);
    fields = EventUtils::buildPowerupInventory();
    EXPECT_GT(fields["time_to_life"].asInt(), 0);

    const Value standard = EventUtils::buildStandard();
    EXPECT_EQ(standard["tokens"], PlayerItems::getTokens());
    EXPECT_EQ(standard["tvlid"], "n/a");
    EXPECT_EQ(standard["facebook_id"], "n/a");
}

TEST_F(AnalyticsFacts, ItemsAreNamedFromTheCatalogue) {
    msg::Prize prize;
    prize.set_type(msg::Prize::ITEM);
    prize.set_item_id(1009);
    EXPECT_EQ(EventUtils::nameFromPrizeForEvent(prize), "joker");
    // An item that the catalogue does not know is named by its number, while premiumItem gives
    // nothing for it.
    prize.set_item_id(4242);
    EXPECT_EQ(EventUtils::nameFromPrizeForEvent(prize), "4242");
    EXPECT_EQ(facts.premiumItem(1009)->name, "joker");
    EXPECT_GT(facts.premiumItem(1002)->minHole, 0);
    EXPECT_FALSE(facts.premiumItem(4242));
}
