// A player of middling skill. It knows only what lies face up.
#pragma once

#include "pelmo/rules/LegalMoves.h"

#include <optional>
#include <vector>

namespace drive::Bot {

// A card that can be tapped.
struct OpenCard {
    LegalMoves::Candidate face;
    // How many cards it lies on.
    int covers = 0;
};

// The place of the card that starts the longest run; nothing when it is time to draw. Needs no screen.
std::optional<size_t> chooseCard(const std::vector<OpenCard>& cards, const std::vector<CardValue>& discards);

} // namespace drive::Bot
