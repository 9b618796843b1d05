// Which cards belong to each sort of run.
#include "pelmo/rules/Runs.h"

#include "pelmo/rules/ChallengeTypes.h"

#include <algorithm>
#include <iterator>

namespace Runs {
namespace {

constexpr int JACK = 11;

// True when the card has one of the listed suits. The second parameter is ignored, and is there to
// give each instance the signature of a Qualifier.
template <int... Suits>
bool ofSuit(CardValue card, const CardValue* = nullptr) {
    return ((card.Suit == Suits) || ...);
}

bool isFace(CardValue card, const CardValue*) {
    return card.Value >= JACK;
}

// Takes the test as a template argument, so the result is still a plain function pointer that fits
// the table.
template <Qualifier Test>
bool isNot(CardValue card, const CardValue* previous) {
    return !Test(card, previous);
}

constexpr Qualifier isRed = ofSuit<SUIT_DIAMONDS, SUIT_HEARTS>;
constexpr Qualifier isBlack = ofSuit<SUIT_CLUBS, SUIT_SPADES>;

// Between ordinary cards, the two colour tests agree in both good cases: black on red gives true
// and true, red on black gives false and false.
bool alternates(CardValue card, const CardValue* previous) {
    return previous && (isJoker(*previous) || isBlack(card, nullptr) == isRed(*previous, nullptr));
}

// Goes round the corner: the highest rank, NUM_RANKS, leaves a remainder of 0 and so is followed
// by 1.
int rankAfter(int rank) {
    return rank % NUM_RANKS + 1;
}

bool ascends(CardValue card, const CardValue* previous) {
    return previous && (isJoker(*previous) || card.Value == rankAfter(previous->Value));
}

// Asks whether the earlier card comes right after this one. A 4 on a 5 passes, as does the highest
// rank on a 1.
bool descends(CardValue card, const CardValue* previous) {
    return previous && (isJoker(*previous) || previous->Value == rankAfter(card.Value));
}

struct Run {
    std::string_view type;
    Qualifier qualifier;
};

constexpr Run RUNS[] = {
    {ChallengeTypes::RED, isRed},
    {ChallengeTypes::BLACK, isBlack},
    {ChallengeTypes::ALTERNATE, alternates},
    {ChallengeTypes::DIAMONDS, ofSuit<SUIT_DIAMONDS>},
    {ChallengeTypes::HEARTS, ofSuit<SUIT_HEARTS>},
    {ChallengeTypes::CLUBS, ofSuit<SUIT_CLUBS>},
    {ChallengeTypes::SPADES, ofSuit<SUIT_SPADES>},
    {ChallengeTypes::FACE, isFace},
    {ChallengeTypes::NO_DIAMONDS, isNot<ofSuit<SUIT_DIAMONDS>>},
    {ChallengeTypes::NO_HEARTS, isNot<ofSuit<SUIT_HEARTS>>},
    {ChallengeTypes::NO_CLUBS, isNot<ofSuit<SUIT_CLUBS>>},
    {ChallengeTypes::NO_SPADES, isNot<ofSuit<SUIT_SPADES>>},
    {ChallengeTypes::NO_FACE, isNot<isFace>},
    {ChallengeTypes::ASCENDING, ascends},
    {ChallengeTypes::DESCENDING, descends},
    {ChallengeTypes::NO_RED, isNot<isRed>},
    {ChallengeTypes::NO_BLACK, isNot<isBlack>},
};

} // namespace

bool isJoker(CardValue card) {
    return card.Suit == SUIT_BONUS && card.Value == BONUS_GOPHERSWILD;
}

// Compares the names one by one. The caller must check for null before it calls the result.
Qualifier qualifierOf(std::string_view type) {
    const auto* run = std::ranges::find(RUNS, type, &Run::type);
    return run == std::end(RUNS) ? nullptr : run->qualifier;
}

} // namespace Runs
