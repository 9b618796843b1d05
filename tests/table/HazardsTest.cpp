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
