// Dealing layouts, as their files give them, into cards.
#include "pelmo/rules/Dealing.h"

#include "base/SeededRand.h"
#include "pelmo/core/ports/HoleInPlay.h"
#include "pelmo/model/courses/HoleLayout.h"
#include "pelmo/model/courses/HoleLayouts.h"
#include "pelmo/rules/DrawDeck.h"
#include "support/CoreFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Turns a short card list into a layout and deals it from a deck that the test keeps, so that both
// the dealt cards and what is left in the deck can be checked. Cards come back in the order of the
// text, and locks and covers refer to these positions, not to the ids.
class DealingTest : public CoreFixture {
protected:
    // Whether hazards are enabled is asked anew at each deal, so a board has to be plugged in
    // before the call.
    std::vector<DealtCard> deal(const std::string& cards, bool ignoreValueAndSuit = false) {
        return dealLayout(*HoleLayout::fromText(R"({"hole": {"cards": [)" + cards + "]}}"), deck,
                          {HoleLayout::hazardsEnabled(), ignoreValueAndSuit});
    }

    // The fixed seed gives the same shuffle on every run.
    DrawDeck deck{std::make_shared<SeededRand>(7)};
};

// Ids 10 to 18 become positions 0 to 8. A card's "covers" names the cards that lie on top of it:
// card 10 is under 12 and 18. Slots 12 and 13 compete for the single wedge.
constexpr char HAZARDS[] = R"(
    {"id": "10", "sandLocked": "1", "covers": ["12", "18"]}, {"id": "11", "waterLocked": "1"},
    {"id": "12", "type": "D"}, {"id": "13", "type": "D"}, {"id": "14", "type": "W"}, {"id": "15", "type": "W"},
    {"id": "16", "type": "R"}, {"id": "17", "type": "GG"}, {"id": "18", "type": "S"})";

} // namespace

TEST_F(DealingTest, ScriptedCardsComeOutOfTheDeckWhileItHasThem) {
    const auto cards = deal(R"({"id": "1", "value": "12", "suit": "H"}, {"id": "2", "value": "12", "suit": "H"},
        {"id": "3", "value": "5"}, {"id": "4", "suit": "C"}, {"id": "5", "type": "P09"})");
    EXPECT_EQ(cards[0], (CardValue{12, SUIT_HEARTS}));
    // The deck has one queen of hearts, yet the script gets its second one too.
    EXPECT_EQ(cards[1], (CardValue{12, SUIT_HEARTS}));
    EXPECT_EQ(cards[2].Value, 5);
    EXPECT_EQ(cards[3].Suit, SUIT_CLUBS);
    EXPECT_EQ(cards[4], (CardValue{BONUS_VAVE, SUIT_BONUS}));
    // Three cards have left the 52: one queen of hearts, a five and a club. The repeated queen and
    // the helper take none.
    EXPECT_EQ(deck.length(), 49);
    EXPECT_FALSE(deck.removeCard(cards[2].Value, cards[2].Suit));
}

TEST_F(DealingTest, IgnoringTheScriptKeepsOnlyHelpers) {
    // A known card on top shows where an unscripted card comes from: the queen of hearts is
    // ignored and the three of spades is dealt in her place.
    deck.addTopCard({{3, SUIT_SPADES}});
    const auto cards = deal(R"({"id": "1", "value": "12", "suit": "H"}, {"id": "2", "type": "P02"})", true);
    EXPECT_EQ(cards[0], (CardValue{3, SUIT_SPADES}));
    EXPECT_EQ(cards[1], (CardValue{BONUS_WORM, SUIT_BONUS}));
}

TEST_F(DealingTest, OneWedgeAndAllWaterCardsHoldTheLocks) {
    const auto cards = deal(HAZARDS);
    ASSERT_EQ(std::ranges::count(cards, HazardKind::SandWedge, &DealtCard::HazardType), 1);
    // Which of the two slots gets the wedge is up to the draw, so the test follows it and does not
    // rely on the seed.
    const size_t wedge = cards[2].HazardType == HazardKind::SandWedge ? 2 : 3;
    EXPECT_THAT(cards[0].LockedByHazards.value(), ElementsAre(wedge));
    // Unlike the wedge, both water cards hold the lock.
    EXPECT_THAT(cards[1].LockedByHazards.value(), ElementsAre(4, 5));
    EXPECT_EQ(cards[6].HazardType, HazardKind::Rough);
    EXPECT_EQ(cards[7].HazardType, HazardKind::Crabgrass);

    // The wedge's slot locks the card instead of covering it; the sand trap passes its mark down.
    EXPECT_EQ(cards[0].CoverCount, 1);
    // Card 12 was named as lying on card 10 and is taken off it, which leaves card 18 as the one
    // cover counted above.
    EXPECT_THAT(cards[2].Covering, ElementsAre());
    EXPECT_THAT(cards[8].Covering, ElementsAre(0));
    EXPECT_TRUE(cards[0].IsSandTrap);
}

TEST_F(DealingTest, APerkClearsEveryHazard) {
    struct : HoleInPlay {
        bool hazardsCleared() override { return true; }
    } board;
    HoleInPlay::plug(board);
    // The same cards give locks, a wedge and a sand trap in the test before, so their absence here
    // comes from the board's answer.
    for (const DealtCard& card : deal(HAZARDS))
        EXPECT_FALSE(card.IsSandTrap || card.LockedByHazards || card.HazardType != HazardKind::None);
}

TEST_F(DealingTest, FoundationCardsGoUnderAShownCardAndSkipGaps) {
    // The value may have a leading zero and a suit letter in either case. A suit of its own wins
    // over that letter, so "10S" with suit D is the ten of diamonds.
    const auto layout = HoleLayout::fromText(R"({"hole": {"cards": [{"id": "1"}], "DrawPileTop": [
        {"value": "07h", "index": "2"}, {"value": "7H", "index": "1"}, {"value": "10S", "suit": "D", "index": "0"}]}})");
    // With 30 cards the top is at 29, and an entry goes to 28 minus its index: index 0 to 28 and
    // index 2 to 26.
    deck.setLength(30);
    deck.getTopCard()->Shown = true;
    insertFoundationCards(*layout, deck);
    EXPECT_EQ(*deck.getCardAt(28), (CardValue{10, SUIT_DIAMONDS}));
    EXPECT_EQ(*deck.getCardAt(26), (CardValue{7, SUIT_HEARTS}));
    // Position 27 stays unscripted, as only one of the two entries for the seven of hearts is
    // placed. The shown card at 29 keeps its place.
    for (int index = 25; index < 30; ++index) EXPECT_EQ(deck.getCardAt(index)->Scripted, index == 26 || index == 28);
}

TEST_F(DealingTest, TheCardThatTheFirstLessonPointsAtCanBePlayed) {
    const auto layout = HoleLayouts::getLayout(945);
    // Dealing comes before the foundation cards are inserted, as both work on the same deck and
    // the inserted cards must end up on top of what is left.
    const auto cards = dealLayout(*layout, deck, {});
    insertFoundationCards(*layout, deck);
    // The first uncovered card must be one higher than the card drawn: a five drawn needs a six on
    // the table.
    EXPECT_EQ(std::ranges::find(cards, 0, &DealtCard::CoverCount)->Value, deck.drawCard().Value + 1);
}
