// Rough, water, sand and crabgrass on a running table.
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/modes/LongDrive.h"
#include "table/HandLaidTable.h"

using Hazards = HandLaidTable;
using namespace Hazard;

TEST_F(Hazards, WaterOpensWithItsLastCardAndSandWithTheWedge) {
    lay(4, {{5, 200, 200, {}, WATER},
            {6, 350, 200, {}, WATER},
            {9, 500, 200, {}, {}, Slots{0, 1}},
            {12, 650, 200, {}, SANDWEDGE},
            {9, 800, 200, {}, {}, Slots{3}, true}});
    play(0);
    EXPECT_FALSE(cards[2]->Clickable);
    play(1);
    play(3);
    for (const size_t slot : {2, 4}) {
        EXPECT_TRUE(cards[slot]->Clickable) << slot;
        EXPECT_FALSE(cards[slot]->Facedown) << slot;
    }
    EXPECT_EQ(board->CurrentDiscard, cards[1]);
    EXPECT_EQ(board->VisibleDiscard, cards[1]);
    EXPECT_FALSE(cards[3]->parent());
}

TEST_F(Hazards, RoughCostsTheTopDiscardAndTheLastOneIsReplacedForFree) {
    lay(4, {{5, 200, 200}, {6, 400, 200, {}, ROUGH}, {3, 800, 200, {}, ROUGH}});
    const Ref<GameCard> first = board->CurrentDiscard;
    play(0, 0.1);
    play(1, 1.5);
    EXPECT_EQ(board->CurrentDiscard, first);
    EXPECT_EQ(board->VisibleDiscard, first);
    EXPECT_EQ(cards[1]->numChildren(), 1);

    const int pile = board->Draw->length();
    play(2, 1.5);
    EXPECT_EQ(left(), (Slots{1, 2}));
    EXPECT_EQ(board->Draw->length(), pile - 1);
    EXPECT_EQ(board->PlayedPile, CardList{board->VisibleDiscard});
    EXPECT_EQ(board->Longdrive->getCurrentDrive(), 1);
    EXPECT_EQ(board->CardEffects->numChildren(), 1) << "only the store's hint sign";
}

TEST_F(Hazards, CrabgrassTurnsRoughWithoutOpeningACoveredCardOrRevivingAClearedOne) {
    lay(4, {{5, 100, 100},
            {9, 400, 100, {}, CRABGRASS},
            {9, 700, 100, {}, CRABGRASS},
            {11, 700, 140, {2}},
            {9, 100, 400, {}, CRABGRASS},
            {9, 700, 450, {}, CRABGRASS, {}, true},
            {11, 700, 490, {5}}});
    for (const size_t slot : {1, 2, 4}) cards[slot]->HazardTimer = 1;
    play(0, 0.1);
    EXPECT_FALSE(cards[1]->Clickable);
    board->helperPlayCard(cards[4]);

    advanceSeconds(0.6);
    EXPECT_EQ(cards[1]->HazardType, ROUGH);
    EXPECT_TRUE(cards[1]->Clickable);
    EXPECT_FALSE(cards[2]->Clickable);
    EXPECT_FALSE(cards[4]->Clickable);
    EXPECT_EQ(board->CrabgrassCards, CardList{cards[5]});
    EXPECT_EQ(cards[5]->HazardTimer, CRABGRASS_STARTING_TIMER);
}

TEST_F(Hazards, CrabgrassPlayedInTimeLandsAsAPlainCard) {
    lay(4, {{5, 300, 200, {}, CRABGRASS}});
    play(0, 1.6);
    EXPECT_EQ(board->VisibleDiscard, cards[0]);
    EXPECT_FALSE(cards[0]->hasHazard());
    EXPECT_TRUE(board->CrabgrassCards.empty());
}

// With the double deal's second pile open, a hazard card that fits only that pile lands there as it does on the one
// pile, and opens what it locked; a rough card played while crabgrass rests on its way there costs the crabgrass from
// that pile. The main pile keeps its card.
TEST_F(Hazards, OnTheSecondPileAHazardCardLandsThereAndOpensWhatItLocked) {
    lay(4, {{11, 200, 200, {}, WATER},
            {9, 350, 200, {}, {}, Slots{0}},
            {12, 500, 200, {}, CRABGRASS},
            {13, 650, 200, {}, ROUGH},
            {12, 800, 200, {}, CRABGRASS}});
    openSecondPile(10);
    const Ref<GameCard> main = board->CurrentDiscard;
    play(0);
    EXPECT_EQ(piles(), std::tuple(main, main, cards[0], cards[0]));
    EXPECT_EQ(cards[0]->position(), (Point{GameBoard::DOUBLEDISCARD1_X, GameBoard::DECK_Y}));
    EXPECT_TRUE(cards[1]->Clickable);

    play(2, 0.1);
    play(3, 1.6);
    EXPECT_EQ(piles(), std::tuple(main, main, cards[0], cards[0]));
    EXPECT_FALSE(cards[2]->IsDiscard);
    play(4, 1.6);
    EXPECT_EQ(piles(), std::tuple(main, main, cards[4], cards[4]));
    EXPECT_EQ(cards[4]->position(), (Point{GameBoard::DOUBLEDISCARD1_X, GameBoard::DECK_Y}));
    EXPECT_FALSE(cards[4]->hasHazard());
}

// With both piles open a rough card costs the newest discard, from whichever pile it lies on, and that pile shows the
// card beneath again while the other keeps its own; a pile that loses its only card is left empty.
TEST_F(Hazards, WithTwoPilesRoughCostsTheNewestDiscardOfItsOwnPile) {
    lay(4,
        {{5, 100, 200}, {11, 250, 200}, {6, 400, 200, {}, ROUGH}, {4, 550, 200, {}, ROUGH}, {9, 700, 200, {}, ROUGH}});
    openSecondPile(10);
    const Ref<GameCard> main = board->CurrentDiscard;
    const Ref<GameCard> second = board->CurrentDiscard2;
    play(0, 0.1);
    play(1);
    ASSERT_EQ(piles(), std::tuple(cards[0], cards[0], cards[1], cards[1]));

    play(2, 1.5);
    EXPECT_EQ(piles(), std::tuple(cards[0], cards[0], second, second)) << "the second pile's card was the newest";
    EXPECT_EQ(second->position(), (Point{GameBoard::DOUBLEDISCARD1_X, GameBoard::DECK_Y}));
    play(3, 1.5);
    EXPECT_EQ(piles(), std::tuple(main, main, second, second));
    EXPECT_EQ(main->position(), (Point{GameBoard::DOUBLEDISCARD2_X, GameBoard::DECK_Y}));
    play(4, 1.5);
    EXPECT_EQ(piles(), std::tuple(main, main, nullptr, nullptr));
    EXPECT_EQ(left(), (Slots{2, 3, 4}));
    EXPECT_EQ(board->PlayedPile, CardList{main});
}
