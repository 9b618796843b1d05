/*
 * Judges a move by suit, rank and lock: isPlayableOn settles the cards that fit anything and
 * leaves the rest to isOneAway, which compares ranks.
 */
#include "pelmo/rules/LegalMoves.h"

#include <cstdlib>

namespace LegalMoves {

bool areNeighbours(int rank, int otherRank) {
    const int distance = std::abs(rank - otherRank);
    // Ace 1 and king 13 are 12 apart, which is NUM_RANKS - 1.
    return distance == 1 || distance == NUM_RANKS - 1;
}

bool isOneAway(const Candidate& candidate, CardValue discard) {
    const CardValue& card = candidate.card;
    if (candidate.locked || card.Suit == SUIT_POWERUP || discard.Suit == SUIT_POWERUP) return false;
    // Must come before the rank test, because a helper's Value is a kind and not a rank.
    if (discard.Suit == SUIT_BONUS) return discard.Value == BONUS_GOPHERSWILD;
    if (card.Suit == SUIT_BONUS || candidate.sandWedge) return false;
    return areNeighbours(card.Value, discard.Value);
}

bool isPlayableOn(const Candidate& candidate, CardValue discard) {
    if (candidate.locked) return false;
    if (candidate.card.Suit == SUIT_BONUS || candidate.card.Suit == SUIT_POWERUP || candidate.sandWedge) return true;
    return isOneAway(candidate, discard);
}

} // namespace LegalMoves
