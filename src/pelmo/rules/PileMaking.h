// Makes up the draw pile for a stroke, once its tableau has been dealt.
#pragma once

#include <vector>

class DrawDeck;

namespace PileMaking {

// Adds whole decks as needed, then drops cards from the top.
void fillTo(DrawDeck& pile, int count);
// Gives the pile's cards, from the top down, the faces of the fresh deck's. Its size and its power-ups stay.
void refreshFaces(DrawDeck& pile, DrawDeck& fresh);
// Spreads the first three over the early, middle and late parts of the pile, in any order.
void insertHolePowerups(DrawDeck& pile, const std::vector<int>& itemIds);
// So that the top card can be drawn without them. Those of the only card go to the proxy card.
void passTopRidersDown(DrawDeck& pile);

} // namespace PileMaking
