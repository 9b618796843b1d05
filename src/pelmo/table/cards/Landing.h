// The last moment of a flight onto a discard pile.
#pragma once

#include "base/Callback.h"

class GameBoard;
class GameCard;
class GenericEaser;

// Offers the card to the board. One that is shown settles on its pile; one that is refused drops out of sight.
Ref<GenericEaser> landOnPile(const Ref<GameCard>& card, GameBoard& board, int indexPos, bool leftDiscard,
                             bool doubleInit, const Callback<>& onDone = {});
