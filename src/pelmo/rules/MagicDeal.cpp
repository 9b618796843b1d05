/*
 * Each draw first asks decide whether to help, by a chance that depends on the run of draws since
 * the last help or play. A helpful draw brings a fitting card to the top of the pile or gives the
 * top card a fitting rank; any other draw tries to avoid the discard's rank. Cards that are
 * scripted or already seen come off unchanged. The run and the choice of chance table carry over
 * from draw to draw, so one object has to serve the whole hole.
 */
#include "pelmo/rules/MagicDeal.h"

#include "base/Numbers.h"
#include "base/SeededRand.h"
#include "pelmo/rules/RuleSettings.h"

#include <algorithm>

using LegalMoves::Candidate;

namespace {

// A longer run of useless draws earns the kinder table.
constexpr int LONGEST_FAIR_DRY_RUN = 3;

bool isAvailable(const Candidate& candidate) {
    return !candidate.locked && candidate.card.Suit != SUIT_BONUS && !candidate.sandWedge;
}

void swapFaces(CardValue& card, CardValue& other) {
    // Swaps rank and suit only; power-ups and marks stay at their places in the pile.
    std::swap(card, other);
}

// The topmost one.
template <class Predicate>
DeckCard* findInPile(DrawDeck& pile, Predicate matches) {
    for (int index = pile.length() - 1; index >= 0; --index) {
        if (matches(*pile.getCardAt(index))) return pile.getCardAt(index);
    }
    return nullptr;
}

int inventUsefulRank(SeededRand& generator, const std::vector<Candidate>& clickable) {
    const int count = static_cast<int>(clickable.size());
    int index = static_cast<int>(generator.randUint(static_cast<uint32_t>(count)));
    // Steps on from a random start to the first available card. The count of visits ends the walk
    // when none is available, and the card reached last is used. `clickable` must not be empty.
    for (int visited = 1; visited < count && !isAvailable(clickable[index]); ++visited) index = (index + 1) % count;
    const int step = generator.randUint(2) == 0 ? 1 : -1;
    // Ranks wrap at both ends: an ace with step -1 gives a king, and a king with step 1 gives an
    // ace.
    return wrapIndex(clickable[index].card.Value - 1 + step, NUM_RANKS) + 1;
}

DeckCard pickUsefulCard(DrawDeck& pile, const std::vector<Candidate>& clickable) {
    const auto helps = [&](const DeckCard& card) {
        return std::ranges::any_of(clickable, [&](const Candidate& candidate) {
            return isAvailable(candidate) && LegalMoves::areNeighbours(card.Value, candidate.card.Value);
        });
    };
    if (DeckCard* useful = RuleSettings::MagicDealPickCardFromDrawDeck ? findInPile(pile, helps) : nullptr) {
        swapFaces(*useful, *pile.getTopCard());
    } else {
        // The top card keeps its suit and power-ups.
        pile.getTopCard()->Value = inventUsefulRank(pile.generator(), clickable);
    }
    return pile.drawCard();
}

DeckCard drawUsefulCard(DrawDeck& pile, const MagicDeal::Table& table) {
    // Copied before pickUsefulCard changes the top card, so that an X-ray player gets the very
    // card on view.
    const DeckCard seen = *pile.getTopCard();
    const DeckCard useful = pickUsefulCard(pile, table.clickable);
    if (!table.xRay) return useful;
    // The next card takes on the helpful face but keeps its own power-ups. If the pile is now
    // empty, the help is lost.
    if (DeckCard* next = pile.getTopCard()) {
        *next = {{useful.Value, useful.Suit}, false, false, next->InsertedPowerups};
    }
    return seen;
}

// Drawing the discard's own rank would change nothing.
void avoidRank(DrawDeck& pile, int rank) {
    DeckCard* other = findInPile(pile, [rank](const DeckCard& card) { return card.Value != rank; });
    if (other) swapFaces(*other, *pile.getTopCard());
}

} // namespace

DeckCard MagicDeal::draw(DrawDeck& pile, const Table& table, int& guaranteedPlayableLeft) {
    // Runs before the top card is checked, so even a scripted card can use up a guaranteed draw.
    const bool magic = decide(pile.generator(), table.cardsOnBoard, guaranteedPlayableLeft);
    const bool mayChange = !pile.getTopCard()->Scripted && !pile.getTopCard()->Shown;
    if (magic && mayChange && !table.clickable.empty()) {
        _numConsecutiveUnplayableCardsDrawn = 0;
        return drawUsefulCard(pile, table);
    }
    if (mayChange && table.discard) avoidRank(pile, *table.discard);
    // Counts the draw without testing whether it fits; cardPlayed sets the run back to 0.
    ++_numConsecutiveUnplayableCardsDrawn;
    return pile.drawCard();
}

bool MagicDeal::decide(SeededRand& generator, int cardsOnBoard, int& guaranteedPlayableLeft) {
    // The first call answers yes without a roll and without using up a guaranteed draw.
    if (!std::exchange(_hasDrawnFirstCard, true)) return true;
    if (guaranteedPlayableLeft > 0) {
        _useGuaranteedProbs = true;
        --guaranteedPlayableLeft;
    }
    const auto& probs =
        _useGuaranteedProbs ? RuleSettings::MagicDealGuaranteedPlayableProbs : RuleSettings::MagicDealUnplayableProbs;
    const auto dryRun = static_cast<size_t>(_numConsecutiveUnplayableCardsDrawn);
    // Runs longer than the table use its last entry: with three entries, a run of 5 reads index 2.
    double chance = probs.empty() ? 0 : probs[std::min(dryRun, probs.size() - 1)];
    if (static_cast<size_t>(cardsOnBoard) < RuleSettings::MagicDealEndProbs.size()) {
        // Near the end of the board this can raise the chance but not lower it.
        chance = std::max(chance, RuleSettings::MagicDealEndProbs[cardsOnBoard]);
    }
    if (!(generator.random() < chance)) return false;
    // Reads the run before draw resets it. Help after four useless draws selects the guaranteed
    // table for the next decisions, and help after three or fewer goes back to the normal one.
    _useGuaranteedProbs = _numConsecutiveUnplayableCardsDrawn > LONGEST_FAIR_DRY_RUN;
    return true;
}
