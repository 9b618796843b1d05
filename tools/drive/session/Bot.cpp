/*
 * Tries out, from each open card that fits a discard, the runs that could follow, and picks the
 * start of the one worth most.
 */
#include "drive/session/Bot.h"

#include <algorithm>

namespace drive::Bot {

namespace {

// The first card counts too: at depth 1 the search goes no further.
constexpr int LOOKAHEAD = 6;
// One more card in the run outweighs any number of cards uncovered.
constexpr int CARD_WORTH = 10;

int worthOfRun(const std::vector<OpenCard>& cards, std::vector<bool>& taken, size_t first, int depth) {
    int best = 0;
    taken[first] = true;
    for (size_t next = 0; depth > 1 && next < cards.size(); ++next) {
        if (taken[next] || !LegalMoves::isOneAway(cards[next].face, cards[first].face.card)) continue;
        best = std::max(best, worthOfRun(cards, taken, next, depth - 1));
    }
    // Freed again, so that other branches and later starting cards can use it.
    taken[first] = false;
    // A card that covers 2, followed by one that covers 1, is worth 12 + 11 = 23.
    return CARD_WORTH + cards[first].covers + best;
}

} // namespace

std::optional<size_t> chooseCard(const std::vector<OpenCard>& cards, const std::vector<CardValue>& discards) {
    std::optional<size_t> choice;
    int best = 0;
    std::vector<bool> taken(cards.size());
    for (size_t index = 0; index < cards.size(); ++index) {
        const auto fits = [&](CardValue discard) { return LegalMoves::isPlayableOn(cards[index].face, discard); };
        if (std::ranges::none_of(discards, fits)) continue;
        if (const int worth = worthOfRun(cards, taken, index, LOOKAHEAD); worth > best) {
            best = worth;
            choice = index;
        }
    }
    return choice;
}

} // namespace drive::Bot
