// Which cards carry each sort of run on: the one rule that the objectives and the hole simulation share.
#include "pelmo/rules/Runs.h"

#include "pelmo/rules/ChallengeTypes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr CardValue JOKER{BONUS_GOPHERSWILD, SUIT_BONUS};

struct Case {
    const char* type;
    CardValue card;
    // Empty for the first card of a run; the qualifier then gets a null pointer.
    std::optional<CardValue> previous;
    bool carries;
};

TEST(Runs, EachSortTakesItsCardsAndNoneThatLooksBackStartsFromNothing) {
    using namespace ChallengeTypes;
    // The sorts that judge a card by itself take it with nothing before it, while ALTERNATE,
    // ASCENDING and DESCENDING need a previous card. A joker as that card lets the next one carry
    // on, whatever its colour or rank. Ranks go round the corner both ways: 13 to 1 going up, 1 to
    // 13 going down.
    const Case cases[] = {
        {RED, {5, SUIT_HEARTS}, std::nullopt, true},
        {RED, {5, SUIT_SPADES}, CardValue{4, SUIT_HEARTS}, false},
        {NO_RED, {5, SUIT_CLUBS}, std::nullopt, true},
        {SPADES, {5, SUIT_SPADES}, std::nullopt, true},
        {NO_SPADES, {5, SUIT_SPADES}, std::nullopt, false},
        {FACE, {11, SUIT_CLUBS}, std::nullopt, true},
        {NO_FACE, {13, SUIT_CLUBS}, std::nullopt, false},
        {ALTERNATE, {5, SUIT_HEARTS}, CardValue{4, SUIT_CLUBS}, true},
        {ALTERNATE, {5, SUIT_HEARTS}, CardValue{4, SUIT_DIAMONDS}, false},
        {ALTERNATE, {5, SUIT_HEARTS}, std::nullopt, false},
        {ALTERNATE, {5, SUIT_HEARTS}, JOKER, true},
        {ASCENDING, {1, SUIT_CLUBS}, CardValue{13, SUIT_CLUBS}, true},
        {ASCENDING, {12, SUIT_CLUBS}, CardValue{13, SUIT_CLUBS}, false},
        {ASCENDING, {5, SUIT_CLUBS}, std::nullopt, false},
        {ASCENDING, {9, SUIT_CLUBS}, JOKER, true},
        {DESCENDING, {13, SUIT_CLUBS}, CardValue{1, SUIT_HEARTS}, true},
        {DESCENDING, {5, SUIT_CLUBS}, std::nullopt, false},
    };
    for (const Case& test : cases) {
        const Runs::Qualifier qualifier = Runs::qualifierOf(test.type);
        // An assertion, not an expectation, since the next line calls the qualifier and must not
        // do so on null.
        ASSERT_NE(qualifier, nullptr) << test.type;
        EXPECT_EQ(qualifier(test.card, test.previous ? &*test.previous : nullptr), test.carries)
            << test.type << " " << test.card.Value << "/" << test.card.Suit;
    }
    // STREAK has no qualifier of its own, so whoever looks one up has to check for null first.
    EXPECT_EQ(Runs::qualifierOf(STREAK), nullptr);
}

} // namespace
