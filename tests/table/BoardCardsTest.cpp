// What the board does with helper cards, crabgrass and the piles, and that no run of taps breaks it.
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/rules/MiniLog.h"
#include "support/TableFixture.h"
#include "zeph/Util.h"

#include <algorithm>

using namespace Table;
using BoardCards = TableFixture;

// The nine of clubs covers the nine of spades, as ">1" lays a card on the one at that index of its
// tableau. The two turn into helper cards and nobody taps them: playing the five, the last
// ordinary card, must set them both off and end the stroke. The sum comes to 775: 100 for the card
// that lay on another, then 125 and 150, each with the 200 of a card that covered none.
TEST_F(BoardCards, HelperCardsLeftAloneExplodeAndEachScoresOnce) {
    const auto board = startHole({.tableaux = {"5H 9S 9C>1", "KS"}, .pile = "4C"});
    card("9S")->setValue(BONUS_WORM, SUIT_BONUS);
    card("9C")->setValue(BONUS_SKYBALL, SUIT_BONUS);
    play("5H");
    EXPECT_EQ(board->CardsOnBoard, 0);
    EXPECT_TRUE(board->BetweenRounds);
    // The first goes off before the tapped card is scored; none is last off the table when it is scored.
    EXPECT_EQ(board->ScoreBase(), 100 + (125 + 200) + (150 + 200));
}

// The six is taken while the five still covers it. Playing the five then uncovers a place whose
// card has gone, and only the king may be open to taps.
TEST_F(BoardCards, ACardClearedFromUnderAnotherDoesNotComeBack) {
    const auto board = startHole({.tableaux = {"6S 5H>0 KD"}, .pile = "4C"});
    board->helperPlayCard(card("6S"));
    play("5H");
    EXPECT_EQ(board->ClickableCards, CardList{card("KD")});
}

TEST_F(BoardCards, CrabgrassSpreadsOnlyNearbyAndToFiveAtMost) {
    const auto board = startHole({.tableaux = {"AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS AH 2H 3H"}});
    const auto source = card("3S"), far = card("3H");
    // With every card on one spot, distance rules out none of them but the one moved 200 aside
    // next, so the cap alone limits the spread.
    for (const auto& other : board->tableauCards()) other->setPosition(source->position());
    far->setX(source->x() + 200);

    long most = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const CardList cards = board->tableauCards();
        // Hazards left by the last attempt would add to this one's count.
        for (const auto& other : cards) other->removeHazard();
        board->explodeCrabgrassCard(source);
        most = std::max(most, std::ranges::count_if(cards, &GameCard::hasHazard));
        ASSERT_FALSE(source->hasHazard() || far->hasHazard());
    }
    // Exactly five: a larger count breaks the cap, and a smaller one means that twenty attempts
    // never came up to it.
    EXPECT_EQ(most, 5);
}

// On the nine neither the five nor the king can go, so the first draw is right. It turns up the
// four, which takes the five, so the second draw passes a move by.
TEST_F(BoardCards, DrawingPastAPlayableCardIsAMistake) {
    const auto board = startHole({.tableaux = {"5H KS"}, .pile = "9C 4C 9D"});
    draw();
    EXPECT_EQ(board->Minilog->NumMistakes, 0);
    draw();
    EXPECT_EQ(board->Minilog->NumMistakes, 1);
    EXPECT_EQ(nameOf(board->VisibleDiscard), "9D");
}

TEST_F(BoardCards, ADiscardShownAgainDoesNotHideLaterOnes) {
    const auto board = startHole({.tableaux = {"5H KS"}, .pile = "4C"});
    // The card is already the one shown. Showing it once more must not rank it above the five
    // played next.
    EXPECT_TRUE(board->setVisibleDiscard(board->CurrentDiscard, GameBoard::NEWEST_DISCARD));
    play("5H");
    EXPECT_EQ(nameOf(board->VisibleDiscard), "5H");
}

TEST_F(BoardCards, AddedCardsGoUnderThePileOneByOne) {
    const auto board = startHole({.tableaux = {"KS"}, .pile = "4C 9D", .drawPileCount = 2});
    // The opening four leaves one card, the nine. The first added card goes under it at once,
    // making two, and the others follow within half a second, making four. The seven lies right
    // below the nine, so later cards go beneath earlier ones.
    board->addCardsToDrawPile(3, {{{7, SUIT_HEARTS}}}, true);
    EXPECT_EQ(board->Draw->length(), 2);
    advanceSeconds(0.5);
    EXPECT_EQ(board->Draw->length(), 4);
    EXPECT_EQ(board->Draw->getCardAt(2)->Value, 7);
    EXPECT_EQ(board->Draw->getTopCard()->Value, 9);
}

// One tap a frame, but the first of a hole is no second one, even in the frame that opens play and before that
// frame has been counted.
TEST_F(BoardCards, TheFirstTapIsTakenInTheFrameThatOpensPlay) {
    const auto board = startHole({.tableaux = {"5H 6H KS"}, .pile = "4C"});
    // Puts the board back to where no frame has been counted yet.
    board->CurrentFrameNumber = 0;
    EXPECT_TRUE(board->cardClicked(card("5H")));
    // Without a new frame the second tap would be refused, as a frame takes one.
    stepFrames(1);
    EXPECT_TRUE(board->cardClicked(card("6H")));
}

TEST_F(BoardCards, RandomTapsKeepTheCountsTrueAndTheHoleCanBeLeft) {
    // With sand, water, rough and crabgrass.
    for (const int holeID : {40, 41, 42, 325}) {
        const auto board = startHole(holeID);
        for (int move = 0; move < 120 && !board->GameOver; ++move) {
            const CardList open = board->ClickableCards;
            // About one tap in four takes any open card, fitting or not. The check for an empty
            // list comes first, as there is no card to pick from it.
            const bool wild = !open.empty() && Util::randUint(4) == 0;
            board->cardClicked(wild ? open[Util::randUint(open.size())] : board->findSuggestedMove());
            if (Util::randUint(10) == 0 && board->canRudorodaLastCard()) board->rudorodaLastCard();
            // Gaps of uneven length let taps fall in the middle of moves as well as after them.
            stepFrames(Util::randRangeInt(1, 25));
            ASSERT_GE(board->CardsOnBoard, 0);
            ASSERT_TRUE(std::ranges::none_of(board->ClickableCards, &GameCard::IsPlayed));
        }
        board->abandonGame();
        // Leaving has to work from whatever state the taps ended in, the end of the hole included.
        ASSERT_TRUE(runUntil([&] { return !board->Store; })) << "hole " << holeID;
    }
}
