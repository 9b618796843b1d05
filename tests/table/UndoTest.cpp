// Taking back a play or a draw.
#include "pelmo/table/board/ScoreDisplay.h"
#include "pelmo/table/modes/LongDrive.h"
#include "table/HandLaidTable.h"

using Undo = HandLaidTable;

TEST_F(Undo, APlayGoesBackWithItsPointsWhetherOrNotItHasLanded) {
    // After 0.2 seconds the played card is still in flight; after a whole second it has landed.
    for (const double wait : {0.2, 1.0}) {
        // The 6 in slot 2 lies over the face-down 9 in slot 1, so playing it turns the 9 up and
        // undoing it must turn it down again.
        lay(4, {{5, 100, 200}, {.value = 9, .x = 300, .y = 200, .facedown = true}, {6, 300, 240, {1}}});
        board->resetDrive();
        play(0);
        // Read between the two plays, so the undo must take back the second play's points and
        // leave the first's.
        const int score = board->Score->getScore();
        play(2, wait);
        board->rudorodaLastCard();
        EXPECT_FALSE(board->canRudorodaLastCard());
        advanceSeconds(1);

        EXPECT_EQ(board->Score->getScore(), score);
        EXPECT_EQ(board->Longdrive->getCurrentDrive(), 1);
        EXPECT_EQ(board->CurrentDiscard, cards[0]);
        EXPECT_EQ(board->VisibleDiscard, cards[0]);
        EXPECT_FALSE(cards[2]->parent());
        EXPECT_TRUE(cards[1]->Facedown);

        ASSERT_EQ(board->ClickableCards.size(), 1u);
        // The card that comes back is another object than the one played, so the slot is filled
        // anew before it is played again.
        cards[2] = board->ClickableCards.front();
        EXPECT_EQ(cards[2]->position(), (Point{300, 240}));
        play(2);
        EXPECT_TRUE(cards[1]->Clickable);
        board->drawDiscard();
        advanceSeconds(3);
    }
}

TEST_F(Undo, CardsStillInFlightDoNotHideTheDiscardThatComesBack) {
    lay(4, {{5, 100, 200}, {6, 300, 200}, {7, 500, 200}});
    board->NumDiscarded += 5;
    // At 0.1 seconds apart, the cards are still flying when the last is taken back. The 6 must
    // then show as the discard, upright.
    for (const size_t slot : {0, 1, 2}) play(slot, 0.1);
    board->rudorodaLastCard();
    advanceSeconds(1);
    EXPECT_EQ(board->VisibleDiscard, cards[1]);
    EXPECT_TRUE(cards[1]->stage());
    EXPECT_EQ(cards[1]->rotation(), 0);
}

TEST_F(Undo, ADrawnCardComesOutAgainUnchanged) {
    lay(4, {{9, 100, 200}});
    const Ref<GameCard> before = board->CurrentDiscard;
    const int pile = board->Draw->length();
    ASSERT_TRUE(board->cardClicked(board->DrawButton));
    advanceSeconds(1);
    const std::string drawn = board->CurrentDiscard->toString();

    board->rudorodaLastCard();
    // No draw is allowed while the card is on its way back to the pile.
    EXPECT_FALSE(board->CanDraw);
    advanceSeconds(1);
    EXPECT_EQ(board->Draw->length(), pile);
    EXPECT_EQ(board->VisibleDiscard, before);
    EXPECT_TRUE(before->stage());

    ASSERT_TRUE(board->drawDiscard());
    EXPECT_EQ(board->CurrentDiscard->toString(), drawn);
}

TEST_F(Undo, ADoubleDealReturnsBothCardsWithTheMainOneOnTop) {
    lay(4, {{9, 100, 200}});
    board->DoubleDeal = true;
    const int pile = board->Draw->length();
    ASSERT_TRUE(board->cardClicked(board->DrawButton));
    advanceSeconds(1);
    ASSERT_TRUE(board->CurrentDiscard2);
    // Kept as value and suit, to compare with the pile's top card after the undo.
    const CardValue main{board->CurrentDiscard->Value, board->CurrentDiscard->Suit};

    board->rudorodaLastCard();
    advanceSeconds(1);
    EXPECT_EQ(board->Draw->length(), pile);
    EXPECT_EQ(static_cast<CardValue>(*board->Draw->getTopCard()), main);
    EXPECT_FALSE(board->CurrentDiscard2);
}
