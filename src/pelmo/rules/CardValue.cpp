// The card that a rule makes up when it has none to take.
#include "pelmo/rules/CardValue.h"

#include "base/SeededRand.h"

CardValue randomPlayingCard(SeededRand& generator) {
    const int rank = 1 + static_cast<int>(generator.randUint(NUM_RANKS));
    return {rank, SUIT_CLUBS + static_cast<int>(generator.randUint(NUM_SUITS))};
}
