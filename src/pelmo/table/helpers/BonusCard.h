// Helper cards: where they are dealt, and which action each one starts.
#pragma once

#include "base/Ref.h"
#include "pelmo/rules/DrawDeck.h"

#include <vector>

class GameCard;

namespace BonusCard {

// Turns some cards of a freshly dealt tableau into helpers from the pool, and returns what those cards were.
// `round` counts from 0.
std::vector<DeckCard> addBonusCards(const std::vector<Ref<GameCard>>& cards, bool forChallenge, int round,
                                    SeededRand& generator, std::vector<int> pool, int holeID);

// For a card that has just left the tableau.
void playBonusCard(const Ref<GameCard>& card);

} // namespace BonusCard
