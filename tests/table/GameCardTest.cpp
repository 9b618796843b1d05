// The legal-move rule, and the effects on a single card.
#include "pelmo/table/cards/GameCard.h"
#include "base/SeededRand.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/cards/ConvertCard.h"
#include "pelmo/table/cards/FlipOver.h"
#include "support/EvenDraws.h"
#include "table/HandLaidTable.h"

using SingleCard = HandLaidTable;

// Checks when a card may be played, first by the card's own rule and then as the board applies it
// to its piles, and what becomes of single cards that are made up, turned, converted or played.
// The rule tests walk tables of cases. The animated ones call lay, which replaces the tableau and
// refills cards, then start an effect and step the clock with advanceSeconds before looking at the
// result. The board comes from the fixture, and tests set its piles and generator directly.
TEST_F(SingleCard, FitsOneRankAwayUnlessItIsSpecialOrLocked) {
    const auto plain = [](int rank) { return make<GameCard>(rank, SUIT_HEARTS); };
    const auto joker = make<GameCard>(BONUS_GOPHERSWILD, SUIT_BONUS);
    const auto worm = make<GameCard>(BONUS_WORM, SUIT_BONUS);
    const auto wedge = plain(7);
    wedge->HazardType = HazardKind::SandWedge;
    const auto locked = plain(6);
    locked->LockedByHazards = {{wedge}};

    // Each row holds a card, a discard and whether the first fits the second. Ranks wrap, so 13
    // and 1 fit both ways while 2 on 13 does not. A worm goes onto a 9, but a 3 does not go onto a
    // worm. The wedge, a 7, fits a 2 because of its hazard, and a lock wins even over the joker.
    const std::tuple<Ref<GameCard>, Ref<GameCard>, bool> cases[] = {
        {plain(7), plain(6), true},  {plain(7), plain(8), true},  {plain(7), plain(7), false},
        {plain(13), plain(1), true}, {plain(1), plain(13), true}, {plain(2), plain(13), false},
        {plain(4), joker, true},     {plain(3), worm, false},     {worm, plain(9), true},
        {wedge, plain(2), true},     {locked, plain(7), false},   {locked, joker, false},
        {plain(5), nullptr, false}};
    for (const auto& [card, discard, fits] : cases) {
        EXPECT_EQ(card->isPlayableOn(discard), fits)
            << card->toString() << " on " << (discard ? discard->toString() : "nothing");
    }
}

// The board plays a card onto a pile that holds one, the second only during a double deal: a helper fits any discard,
// but no pile that a card has left empty, and a power-up card on top takes no card by its rank.
TEST_F(SingleCard, TheBoardPlaysOntoAPileOnlyWhileItHoldsACard) {
    const auto plain = [](int rank) { return make<GameCard>(rank, SUIT_HEARTS); };
    const auto worm = make<GameCard>(BONUS_WORM, SUIT_BONUS);
    const auto powerUp = make<GameCard>(PremiumItems::ITEMID_XRAY, SUIT_POWERUP);
    const auto joker = make<GameCard>(BONUS_GOPHERSWILD, SUIT_BONUS);
    // The second pile counts only while doubleDeal is set: with a 9 and a 4 down, a 5 is refused
    // without it and taken with it.
    const struct {
        Ref<GameCard> main;
        bool doubleDeal;
        Ref<GameCard> second;
        Ref<GameCard> card;
        bool playable;
    } cases[] = {
        {nullptr, false, nullptr, worm, false},     {nullptr, false, nullptr, plain(5), false},
        {nullptr, true, nullptr, worm, false},      {nullptr, true, plain(4), plain(5), true},
        {nullptr, true, plain(4), worm, true},      {plain(9), false, plain(4), plain(5), false},
        {plain(9), true, plain(4), plain(5), true}, {plain(9), true, nullptr, plain(8), true},
        {powerUp, false, nullptr, plain(5), false}, {powerUp, false, nullptr, plain(7), false},
        {powerUp, false, nullptr, worm, true},      {joker, false, nullptr, plain(5), true},
        {plain(9), true, powerUp, plain(7), false}, {plain(9), true, joker, plain(2), true},
    };
    for (const auto& each : cases) {
        board->CurrentDiscard = each.main;
        board->DoubleDeal = each.doubleDeal;
        board->CurrentDiscard2 = each.second;
        // Bound by reference, each lies in the array itself, so the subtraction gives the row's
        // index; a copy would not.
        EXPECT_EQ(board->isPlayable(each.card), each.playable) << "case " << &each - cases;
    }
    // The last row leaves the double deal on with a joker on the second pile, so the board goes
    // back to one pile that holds a card.
    board->DoubleDeal = false;
    board->CurrentDiscard2 = nullptr;
    board->CurrentDiscard = plain(9);
}

// A card that the table makes up, the rough's stand-in for a missing discard or one added to the pile, is any of the
// 52 alike: every rank, the king too, and every suit.
TEST_F(SingleCard, ACardMadeUpFromNothingIsAnyOfTheFiftyTwoAlike) {
    board->PlayRand = std::make_shared<SeededRand>(72);
    // Grows with the ranks: 13 of them make 2600 draws, so about 200 of each rank and 650 of each
    // suit.
    constexpr int DRAWS = NUM_RANKS * 200;
    std::vector<int> ranks;
    std::vector<int> suits;
    for (int draw = 0; draw < DRAWS; ++draw) {
        const Ref<GameCard> card = GameCard::getRandomCard(*board->PlayRand);
        ranks.push_back(card->Value);
        suits.push_back(card->Suit);
    }
    // Emptied first, so that the length must equal DRAWS and every card read back below is a
    // made-up one.
    board->Draw->setLength(0);
    board->addCardsToDrawPile(DRAWS);
    ASSERT_EQ(board->Draw->length(), DRAWS);
    for (int index = 0; index < DRAWS; ++index) {
        ranks.push_back(board->Draw->getCardAt(index)->Value);
        suits.push_back(board->Draw->getCardAt(index)->Suit);
    }
    // The first DRAWS entries came from getRandomCard, the rest from the pile; judged apart,
    // neither source can hide the other's skew.
    EXPECT_TRUE(drawnEvenly({ranks.begin(), ranks.begin() + DRAWS}, 1, NUM_RANKS)) << "the rough's";
    EXPECT_TRUE(drawnEvenly({suits.begin(), suits.begin() + DRAWS}, SUIT_CLUBS, SUIT_HEARTS)) << "the rough's";
    EXPECT_TRUE(drawnEvenly({ranks.begin() + DRAWS, ranks.end()}, 1, NUM_RANKS)) << "the pile's";
    EXPECT_TRUE(drawnEvenly({suits.begin() + DRAWS, suits.end()}, SUIT_CLUBS, SUIT_HEARTS)) << "the pile's";
}

TEST_F(SingleCard, EndsFaceUpWhenItIsUncoveredWhileTurningUp) {
    lay(1, {{.value = 5, .x = 300, .y = 300, .facedown = true}, {9, 300, 340, {0}}});
    FlipOver::flipCard(cards[0]);
    // No time passes after flipCard, so this lands while the turn has only begun.
    cards[0]->setClickable();
    advanceSeconds(0.3);
    EXPECT_FALSE(cards[0]->Facedown);
    EXPECT_EQ(cards[0]->scaleX(), 1);
}

TEST_F(SingleCard, AConversionCompletesOnceWhereverItIsStopped) {
    struct Case {
        double stopAfter;
        bool force;
        // The suit expected at the end. Cards are laid as clubs by default, so SUIT_CLUBS means
        // the stop at 0.05 left the card unconverted, while the forced one at 0.2 still converts
        // it.
        int suit;
    };
    for (const Case& stop : {Case{0.05, false, SUIT_CLUBS}, Case{0.2, true, SUIT_BONUS}, Case{0.9, false, SUIT_BONUS},
                             Case{2, false, SUIT_BONUS}}) {
        SCOPED_TRACE(stop.stopAfter);
        lay(1, {{5, 300, 300}});
        int completions = 0;
        ConvertCard::convertCard(cards[0], BONUS_WORM, SUIT_BONUS, true, 0.5, 0.1, [&] { ++completions; });
        advanceSeconds(stop.stopAfter);
        ConvertCard::stopConvert(cards[0], stop.force);
        EXPECT_FALSE(ConvertCard::isCardConverting(cards[0]));

        // Runs on well past the stop, so that a completion firing late or a second time is counted
        // too.
        advanceSeconds(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(cards[0]->Suit, stop.suit);
        EXPECT_EQ(cards[0]->scaleY(), 1);
        EXPECT_EQ(cards[0]->numChildren(), 1);
    }
}

TEST_F(SingleCard, APlayedCardThatLandsAfterADrawIsNotShown) {
    lay(4, {{5, 300, 300}});
    // After 0.05 seconds the 5 is still on its way when the next discard is drawn.
    play(0, 0.05);
    ASSERT_TRUE(board->drawDiscard());
    advanceSeconds(1);
    EXPECT_FALSE(cards[0]->parent());
    EXPECT_EQ(board->VisibleDiscard, board->CurrentDiscard);
    EXPECT_EQ(board->VisibleDiscard->position(), (Point{GameBoard::DISCARD_X, GameBoard::DECK_Y}));
}
