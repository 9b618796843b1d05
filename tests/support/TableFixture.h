// The card table with a hole on it: one of the game's own, or one that the test lays out.
#pragma once

#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "support/UiFixture.h"

namespace Table {

// It has no helper cards and no power-ups, and every feature is unlocked by then.
inline constexpr int TEST_HOLE = 40;

} // namespace Table

// Cards are written as rank and suit: "AS 5H 10D KC".
struct TestHole {
    // One text a stroke. The cards lie in a row; "5H>2" lies on the stroke's card 2 (from 0), which is then face down.
    std::vector<std::string> tableaux;
    // The top of the draw pile, the opening discard first.
    std::string pile = {};
    int drawPileCount = 10;
    std::string challenge = "clearTab";
    int challengeParam = 0;
    std::vector<int> starCriteria = {100, 5000, 10000};
    // The hole whose settings these replace, for its place on the map.
    int id = Table::TEST_HOLE;
};

namespace Table {

// Starts what a hole needs beyond the UI, for a new player who has seen every tutorial.
void prepare();
// Both move the player up to the hole, and return when it takes taps; dialogs on the way are closed.
Ref<GameBoard> startHole(int holeID);
Ref<GameBoard> startHole(const TestHole& hole);
// A hole of one card, 2H on the opening AC, whose every star is new and which its first tap wins; a friend, Daisy, has
// won it too, and stands on the strip beside its result.
Ref<GameBoard> startHoleBesideAFriend();
// Starts the hole and returns at once, before its deal.
Ref<GameBoard> dealHole(const TestHole& hole);
// For the next stroke.
void waitUntilRunning();

// On the tableau; empty when it is not there.
Ref<GameCard> card(std::string_view name);
std::string nameOf(const Ref<GameCard>& card);
// Real taps: on each of the cards in turn, and on the draw pile. Each waits for the card to land.
void play(std::string_view names);
void draw();

} // namespace Table

// Adds the table to a fixture that has the UI, as in WithTable<WithUi<SignedInFixture>>.
template <class Ui>
class WithTable : public Ui {
protected:
    WithTable() { Table::prepare(); }
    ~WithTable() override { GameBoard::clearBoard(); }
};

// Without pixels, and with them.
using TableFixture = WithTable<UiFixture>;
using DrawnTableFixture = WithTable<DrawnUiFixture>;
