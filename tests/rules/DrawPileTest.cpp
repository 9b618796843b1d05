// The order of the draw pile, and the power-ups that ride on it.
#include "base/SeededRand.h"
#include "pelmo/rules/DrawDeck.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// From the bottom up.
DrawDeck pileOf(const std::vector<int>& ranks) {
    DrawDeck pile(std::make_shared<SeededRand>(1));
    // Cutting the new pile to length 0 leaves it just the given ranks, the last of them on top.
    pile.setLength(0);
    for (const int rank : ranks) pile.addTopCard({{rank, SUIT_CLUBS}});
    return pile;
}

std::vector<int> ranksOf(DrawDeck& pile) {
    std::vector<int> ranks;
    ranks.reserve(static_cast<size_t>(pile.length()));
    for (int index = 0; index < pile.length(); ++index) ranks.push_back(pile.getCardAt(index)->Value);
    return ranks;
}

TEST(DrawPile, AnEmptyPileYieldsAWholeNewDeck) {
    DrawDeck pile = pileOf({});
    EXPECT_FALSE(pile.peekTopCard());
    std::set<std::pair<int, int>> seen;
    for (int draw = 0; draw < 52; ++draw) {
        const DeckCard card = pile.drawCard();
        // A card dealt twice would leave the set with fewer than 52 pairs.
        seen.emplace(card.Value, card.Suit);
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(pile.length(), 0);
}

TEST(DrawPile, PilesJoinInTheirOrder) {
    DrawDeck pile = pileOf({5});
    pile.appendDeck(pileOf({1, 2}));
    // With false the other pile goes above the top card; the call before it put {1, 2} below the
    // 5.
    pile.appendDeck(pileOf({8, 9}), false);
    EXPECT_EQ(ranksOf(pile), (std::vector{1, 2, 5, 8, 9}));
}

TEST(DrawPile, EqualNeighboursAreSeparated) {
    // Cards that differ are moved in between equal ones, as in the last case; where there are
    // none, a rank goes up by one, and 13 wraps round to 1.
    const std::map<std::vector<int>, std::vector<int>> cases = {
        {{}, {}}, {{5, 5, 5, 5}, {6, 5, 6, 5}}, {{13, 13}, {1, 13}}, {{9, 2, 7, 7, 7}, {7, 9, 7, 2, 7}}};
    for (const auto& [before, after] : cases) {
        DrawDeck pile = pileOf(before);
        pile.ensureNoAdjacentValues();
        EXPECT_EQ(ranksOf(pile), after);
    }
}

TEST(DrawPile, RandomPowerupsKeepOffTheEndsAndOffEachOther) {
    for (const int length : {0, 3, 4, 7}) {
        DrawDeck pile = pileOf(std::vector(length, 1));
        // A hundred drops are more than the piles can take, as a card holds one at most: length 7
        // ends with indices 2 to 5 filled, which is 7 - 3 = 4.
        for (int drop = 0; drop < 100; ++drop) pile.insertPowerup(1005, 0, 29);
        for (int index = 0; index < length; ++index)
            EXPECT_EQ(pile.getCardAt(index)->numInsertedPowerups(), index >= 2 && index < length - 1) << index;
        EXPECT_EQ(pile.numPowerups(), std::max(0, length - 3));
    }
}

TEST(DrawPile, PowerupsWithoutACardWaitOnTheProxyInOrder) {
    DrawDeck pile = pileOf({4});
    // Both -1 and 1 miss the single card at index 0, so these two go to the proxy, which answers
    // -1 once it is empty.
    pile.insertPowerupAt(1005, -1);
    pile.insertPowerupAt(1009, 1);
    pile.insertPowerupAt(1010, 0);
    EXPECT_EQ(pile.numPowerups(), 3);
    for (const int id : {1005, 1009, -1}) EXPECT_EQ(pile.getProxyCard().drawPowerup(), id);

    pile.replaceCard({{9, SUIT_HEARTS}}, 0);
    EXPECT_EQ(pile.getTopCard()->drawPowerup(), 1010);
}

} // namespace
