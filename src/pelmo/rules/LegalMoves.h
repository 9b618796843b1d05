// Which card may be played on which. Taps, hints and bots all ask here.
#pragma once

#include "pelmo/rules/CardValue.h"

namespace LegalMoves {

// A card on the tableau, as far as the rule looks at it.
struct Candidate {
    CardValue card;
    bool locked = false;
    bool sandWedge = false;
};

// Ace and king are neighbours.
bool areNeighbours(int rank, int otherRank);
// By rank alone, or because the discard is the joker.
bool isOneAway(const Candidate& candidate, CardValue discard);
// Helper cards, power-up cards and the sand wedge fit any discard; a locked card fits none.
bool isPlayableOn(const Candidate& candidate, CardValue discard);

} // namespace LegalMoves
