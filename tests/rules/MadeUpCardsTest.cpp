// The playing card that a rule makes up: any of the 52, each as likely.
#include "base/SeededRand.h"
#include "pelmo/rules/CardValue.h"
#include "support/EvenDraws.h"

#include <gtest/gtest.h>

namespace {

TEST(MadeUpCards, EveryRankAndSuitComesUpAsOftenAsTheOthers) {
    SeededRand generator(72);
    std::vector<int> ranks;
    std::vector<int> suits;
    std::vector<int> faces;
    for (int draw = 0; draw < 52 * 200; ++draw) {
        const CardValue card = randomPlayingCard(generator);
        ranks.push_back(card.Value);
        suits.push_back(card.Suit);
        faces.push_back((card.Suit - SUIT_CLUBS) * NUM_RANKS + card.Value);
    }
    EXPECT_TRUE(drawnEvenly(ranks, 1, NUM_RANKS));
    EXPECT_TRUE(drawnEvenly(suits, SUIT_CLUBS, SUIT_HEARTS));
    EXPECT_TRUE(drawnEvenly(faces, 1, NUM_SUITS * NUM_RANKS));
}

} // namespace
