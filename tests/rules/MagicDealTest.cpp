// Legal moves, the helpful draw and the leftover bonus.
#include "pelmo/rules/MagicDeal.h"
#include "base/SeededRand.h"
#include "pelmo/rules/LeftoverBonus.h"
#include "pelmo/rules/PileMaking.h"
#include "pelmo/rules/RuleSettings.h"

#include <gtest/gtest.h>

namespace {

using Ranks = std::vector<int>;

// The top card first.
DrawDeck pileOf(const Ranks& ranks) {
    DrawDeck pile(std::make_shared<SeededRand>(1));
    pile.setLength(0);
    // addCard puts each card beneath the ones before it, so the list reads in the order of
    // drawing, while getCardAt still counts from the bottom.
    for (const int rank : ranks) pile.addCard({{rank, SUIT_CLUBS}});
    return pile;
}

class MagicDealRules : public testing::Test {
protected:
    Ranks draw(DrawDeck& pile, int count) {
        Ranks drawn;
        while (count-- > 0) drawn.push_back(deal.draw(pile, table, guaranteed).Value);
        return drawn;
    }

    MagicDeal deal;
    // With a king as the one card that can be clicked, the cards that help are a 12 and, round the
    // corner, a 1.
    MagicDeal::Table table{.clickable = {{{13, SUIT_HEARTS}}}, .cardsOnBoard = 20};
    int guaranteed = 0;
};

} // namespace

TEST(LegalMoveRules, RanksJokersHelpersAndLocks) {
    constexpr CardValue seven{7, SUIT_CLUBS}, king{13, SUIT_CLUBS}, worm{BONUS_WORM, SUIT_BONUS};
    constexpr CardValue joker{BONUS_GOPHERSWILD, SUIT_BONUS};
    const struct {
        LegalMoves::Candidate candidate;
        CardValue discard;
        bool legal;
    } cases[] = {
        {{{6, SUIT_HEARTS}}, seven, true},
        {{{8, SUIT_CLUBS}}, seven, true},
        {{seven}, seven, false},
        {{{1, SUIT_SPADES}}, king, true},
        {{{2, SUIT_SPADES}}, king, false},
        {{king}, joker, true},
        {{worm}, king, true},
        {{{3, SUIT_SPADES}}, worm, false},
        {{.card = seven, .sandWedge = true}, king, true},
        {{.card = seven, .locked = true}, joker, false},
    };
    // The failure text gives the row's index, counted from 0, as the distance of the entry from
    // the start of the array.
    for (const auto& entry : cases) {
        EXPECT_EQ(LegalMoves::isPlayableOn(entry.candidate, entry.discard), entry.legal) << "case " << &entry - cases;
    }
}

// The piles at their edges: a discard topped by a power-up card (whose item id may be a rank's neighbour), by the joker
// or by another helper, each with every kind of card tapped. The first rule that applies decides, so each row holds
// one rule against those after it.
TEST(LegalMoveRules, EachKindOfCardOnEachKindOfTop) {
    constexpr CardValue six{6, SUIT_SPADES}, seven{7, SUIT_CLUBS}, eight{8, SUIT_HEARTS};
    constexpr CardValue powerUp{6, SUIT_POWERUP}, joker{BONUS_GOPHERSWILD, SUIT_BONUS};
    constexpr CardValue worm{BONUS_WORM, SUIT_BONUS}, chance{BONUS_CHANCE, SUIT_BONUS};
    const struct {
        LegalMoves::Candidate candidate;
        CardValue discard;
        bool legal;
        // Being one away is narrower than being legal: it holds in three rows, all on the joker,
        // and not for a power-up card there, though that may be played.
        bool oneAway;
    } cases[] = {
        {{seven}, powerUp, false, false},
        {{powerUp}, powerUp, true, false},
        {{powerUp}, joker, true, false},
        {{{7, SUIT_POWERUP}}, six, true, false},
        {{seven}, joker, true, true},
        {{worm}, joker, true, true},
        {{.card = seven, .sandWedge = true}, joker, true, true},
        {{.card = seven, .locked = true}, joker, false, false},
        {{{3, SUIT_SPADES}}, worm, false, false},
        {{{5, SUIT_SPADES}}, chance, false, false},
        {{chance}, eight, true, false},
        {{{9, SUIT_BONUS}}, eight, true, false},
        {{.card = seven, .sandWedge = true}, eight, true, false},
        {{.card = seven, .sandWedge = true}, powerUp, true, false},
        {{.card = worm, .locked = true}, six, false, false},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(LegalMoves::isPlayableOn(entry.candidate, entry.discard), entry.legal) << "case " << &entry - cases;
        EXPECT_EQ(LegalMoves::isOneAway(entry.candidate, entry.discard), entry.oneAway) << "case " << &entry - cases;
    }
}

TEST_F(MagicDealRules, HelpsAtTheFirstDrawAndAfterADryRunWithCardsOfThePile) {
    RuleSettings::MagicDealUnplayableProbs = {0, 0, 1};
    DrawDeck pile = pileOf({3, 4, 5, 6, 7, 1, 12});
    // The first draw swaps the 3 with the 1. The 4 and the 5 then meet the two odds of 0, and the
    // third odds of 1 swap the 6 with the 12. The 7 and the 3 make the next dry run, so the
    // seventh draw has to help again, with just the 6 left.
    EXPECT_EQ(draw(pile, 6), (Ranks{1, 4, 5, 12, 7, 3}));
    EXPECT_TRUE(LegalMoves::areNeighbours(draw(pile, 1)[0], 13)) << "with none left in the pile, one is made up";
}

TEST_F(MagicDealRules, LeavesScriptedAndSeenCardsAloneAndAvoidsTheDiscardsRank) {
    RuleSettings::MagicDealUnplayableProbs = {0};
    table.discard = 5;
    DrawDeck pile = pileOf({5, 5, 5, 5, 8, 12});
    // Index 5 is the top card and index 4 the one below it. Both are 5s, the discard's rank, and
    // both must come out as they lie; the third 5 is free to change, so the 8 comes in its place.
    pile.getCardAt(5)->Scripted = true;
    pile.getCardAt(4)->Shown = true;
    EXPECT_EQ(draw(pile, 3), (Ranks{5, 5, 8}));
}

TEST_F(MagicDealRules, UnderXRayTheHelpComesOneCardLater) {
    RuleSettings::MagicDealUnplayableProbs = {0};
    table.xRay = true;
    DrawDeck pile = pileOf({3, 4, 12});
    // Index 1 is the 4, the second card to be drawn. Its face is swapped with the 12 after the
    // first draw, while the power-up stays at its place in the pile and so ends up on the 12.
    pile.insertPowerupAt(1005, 1);
    EXPECT_EQ(draw(pile, 1), Ranks{3});
    EXPECT_EQ(pile.getTopCard()->Value, 12);
    EXPECT_EQ(pile.getTopCard()->InsertedPowerups, std::vector{1005});
}

TEST_F(MagicDealRules, BoughtCardsUseTheKinderTableWhileTheyLast) {
    RuleSettings::MagicDealUnplayableProbs = {0};
    RuleSettings::MagicDealGuaranteedPlayableProbs = {1};
    guaranteed = 2;
    DrawDeck pile = pileOf({3, 4, 5, 6, 12, 12, 12, 12});
    // The odds of 0 alone would give one 12, for the first draw. The two guaranteed cards bring
    // two more, and the fourth draw is the 6 that lay there from the start.
    EXPECT_EQ(draw(pile, 4), (Ranks{12, 12, 12, 6}));
}

TEST_F(MagicDealRules, ALaterStrokeChangesThePilesFacesButNotItsPowerups) {
    DrawDeck pile = pileOf({1, 1, 1});
    pile.insertPowerupAt(1005, 2);
    pile.insertPowerupAt(1009, 1);
    DrawDeck fresh = pileOf({7, 8});
    PileMaking::refreshFaces(pile, fresh);
    // The order counts: the riders of the top card go to the card beneath it and stand ahead of
    // that card's own, so 1005 comes before 1009.
    PileMaking::passTopRidersDown(pile);
    EXPECT_EQ(pile.getCardAt(1)->InsertedPowerups, (std::vector{1005, 1009}));
    // With no card on the table to help, the draws show the pile as it lies: two new faces from
    // the top down, then the old 1.
    table.clickable.clear();
    EXPECT_EQ(draw(pile, 3), (Ranks{7, 8, 1}));
}

TEST_F(MagicDealRules, LeftoverCardsPayFlatOrRising) {
    // Flat pay is 1000 a card, here 7 x 1000 x 1.5. Rising pay starts at 500 and grows by 250 with
    // each card, so two cards at a factor of 2 give (500 + 750) x 2.
    EXPECT_EQ(LeftoverBonus::forCards(7, 1.5, false), 10500);
    EXPECT_EQ(LeftoverBonus::forCards(4, 1, true), 500 + 750 + 1000 + 1250);
    EXPECT_EQ(LeftoverBonus::forCards(2, 2, true), 2500);
}
