// The game's developer commands, run through the text console as a tester types them.
#include "pelmo/app/console/ConsoleCommands.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/model/player/Inventory.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/carousel/StoreInHoleBase.h"
#include "support/LogCapture.h"
#include "support/PlatformFixture.h"
#include "table/HandLaidTable.h"
#include "zeph/console/TextConsole.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Each test here gets a hand-laid table with the console already set up, so its body can go
// straight from lay() to Console::handleInput() and then check the board. The console is
// initialised before its commands, the same order that the test without a board follows by hand.
class ConsoleCommandsTable : public HandLaidTable {
protected:
    ConsoleCommandsTable() {
        Console::init();
        ConsoleCommands::init();
    }

    // The position is read afresh on each call, so a card that has moved since the last tap is
    // still hit. The wait lets the tap's effects play out before the caller checks them or taps
    // again.
    void tapCard(const Ref<GameCard>& card) {
        const Point at = card->localToGlobal();
        tap(at.x, at.y);
        advanceSeconds(1.5);
    }
};

using ConsoleCommandsWithoutBoard = PlatformFixture;

} // namespace

TEST(ConsoleNumbers, ReadLeadingNumbersAndWholeWords) {
    struct Case {
        const char* word;
        int leading;
        int whole;
    };
    // The two readings part where a word is not wholly a number: "12abc" leads with 12 but is 0 as
    // a whole, and "1e3" leads with 1 but is 1000. Fractions are cut off (2.9 gives 2), hex keeps
    // its sign, and a value too large for an int stops at 2147483647.
    for (const Case& each :
         {Case{"12abc", 12, 0}, Case{"abc", 0, 0}, Case{"", 0, 0}, Case{"-7", -7, -7}, Case{"+5", 5, 5},
          Case{"0x1F", 31, 31}, Case{"-0x10", -16, -16}, Case{"2.9", 2, 2}, Case{"1e3", 1, 1000}, Case{"0xg", 0, 0},
          Case{"99999999999", 2147483647, 2147483647}, Case{"nan", 0, 0}, Case{" 4", 4, 0}}) {
        EXPECT_EQ(ConsoleCommands::leadingNumber(each.word), each.leading) << each.word;
        EXPECT_EQ(ConsoleCommands::wholeNumber(each.word), each.whole) << each.word;
    }
}

// Started from the console, the power-up is the store's own: a tap uses it, spends nothing, and frees the tableau.
TEST_F(ConsoleCommandsTable, AConsoleFlipsideIsUsedByATapAndLeavesTheTableauPlayable) {
    lay(4, {{5, 200, 300}, {6, 400, 300}, {9, 600, 300}});
    // Taken before the command, so the later check holds whatever stock the player starts with.
    const int held = PlayerItems::getInventoryItemCount(PremiumItems::ITEMID_FLIPSIDE);
    Console::handleInput("flipSide");
    advanceSeconds(0.5);

    // The tap lands on the 9, yet the suit is checked on the 5: the power-up must reach beyond the
    // card that was tapped.
    tapCard(cards[2]);
    EXPECT_EQ(cards[0]->Suit, SUIT_DIAMONDS);
    EXPECT_EQ(PlayerItems::getInventoryItemCount(PremiumItems::ITEMID_FLIPSIDE), held);
    EXPECT_FALSE(board->Store->isPowerupActive());

    tapCard(cards[0]);
    EXPECT_TRUE(cards[0]->IsPlayed);
}

TEST_F(ConsoleCommandsTable, AConsoleJokerWithoutStockLeavesTheTableauPlayable) {
    lay(4, {{5, 200, 300}, {6, 400, 300}});
    // With a joker in stock the test would pass without ever reaching the case it is for.
    ASSERT_EQ(PlayerItems::getInventoryItemCount(PremiumItems::ITEMID_JOKER), 0);
    Console::handleInput("addGophersWildCard");
    advanceSeconds(0.5);
    tapCard(cards[0]);
    EXPECT_TRUE(cards[0]->IsPlayed);
}

TEST_F(ConsoleCommandsTable, BoardCommandsCheckTheirWordsAndTheBoardsState) {
    lay(4, {{5, 200, 300}, {9, 400, 300, {}, HazardKind::Rough}});
    const LogCapture log;
    Console::handleInput("SCORE 1500");
    EXPECT_EQ(board->TotalScore(), 1500);
    Console::handleInput("score");
    EXPECT_TRUE(log.contains("Incorrect number of arguments"));
    EXPECT_TRUE(log.contains("Syntax: score score"));

    Console::handleInput("bombTableau");
    // The loop includes the 9 that was laid with a Rough hazard, so the command must clear hazards
    // as well as change the cards.
    for (const auto& card : board->tableauCards()) {
        EXPECT_FALSE(card->hasHazard());
        EXPECT_EQ(card->Suit, SUIT_BONUS);
        EXPECT_EQ(card->Value, BONUS_EXPLOSIVE);
    }
    // Sent twice because the command is a switch: one that only turned the flag on would fail the
    // check below.
    Console::handleInput("allplayable");
    Console::handleInput("allplayable");
    EXPECT_FALSE(board->AllPlayable);

    const int pile = board->Draw->length();
    Console::handleInput("addcards abc");
    EXPECT_EQ(board->Draw->length(), pile);
    // Taking away more cards than the pile holds empties it and goes no lower than 0, while a word
    // that is no number leaves it alone.
    Console::handleInput("addcards -1000");
    EXPECT_EQ(board->Draw->length(), 0);
}

TEST_F(ConsoleCommandsTable, SetLayoutsReplacesUnknownLayoutsWithTheFirst) {
    const LogCapture log;
    GameSettings::Holes[12]->layouts = {1, 2, 3, 4};
    // Each of the five places between commas yields an entry, even the empty one, so the list
    // keeps its length: 30 stays and the other four become 0.
    Console::handleInput("setlayouts 12 30,,999,-1,abc");
    EXPECT_THAT(GameSettings::Holes[12]->layouts, ElementsAre(30, 0, 0, 0, 0));
    EXPECT_TRUE(log.contains("Invalid layout ID: 999"));
    EXPECT_TRUE(log.contains("Invalid layout ID: -1"));
    EXPECT_EQ(HoleLayouts::getCourseLength(), 5);
    HoleLayouts::resetLayoutIndex();
    // Four deals from the start bring the index to 4, the last place of the five, which a list of
    // one entry no longer has.
    for (int deal = 0; deal < 4; ++deal) HoleLayouts::getNextLayout();
    ASSERT_EQ(HoleLayouts::CurrentLayoutIndex(), 4);

    // The hole in play's place in the list wraps round a shorter list.
    Console::handleInput("setlayouts 12 30");
    EXPECT_EQ(HoleLayouts::CurrentLayoutIndex(), 0);
    EXPECT_TRUE(HoleLayouts::getNextLayout());

    // Neither a hole number that does not exist nor a missing list may disturb what hole 12
    // already holds.
    Console::handleInput("setlayouts 99999999 30");
    Console::handleInput("setlayouts 12");
    EXPECT_THAT(GameSettings::Holes[12]->layouts, ElementsAre(30));
}

TEST_F(ConsoleCommandsWithoutBoard, EveryBoardCommandDoesNothingWithoutAHole) {
    Console::init();
    ConsoleCommands::init();
    const LogCapture log;
    for (const char* line :
         {"score 5", "addskyball", "addworm", "addfire", "allplayable", "firemode", "flawless", "clearChallenge",
          "bombTableau", "easyMode", "addCrabgrassCard", "addcards 3", "freePowerup 1007", "flipSide",
          "addGophersWildCard", "pause", "TestWizzleilizer", "frobnicate", "pause now"}) {
        Console::handleInput(line);
    }
    // Nineteen lines may log just two errors, so the board commands must give up quietly when
    // there is no hole.
    EXPECT_EQ(log.lines(Log::Level::Error).size(), 2u);
    EXPECT_TRUE(log.contains("Unknown command: frobnicate"));
}
