// The last moment of a flight onto a discard pile.
#pragma once

#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/easing/GenericEaser.h"

// A card that the board shows settles on its pile; one that it refuses drops out of sight.
inline Ref<GenericEaser> landOnPile(const Ref<GameCard>& card, GameBoard& board, bool shown,
                                    const Callback<>& onDone = {}) {
    constexpr double LANDING_TIME = 0.1;
    constexpr double SETTLE_DEPTH = 8;
    constexpr double DROP_DEPTH = 200;

    if (!shown) board.CardEffects->addChild(card);
    const double y = card->y();
    return GenericEaser::ease(card, LANDING_TIME, GenericEaser::LINEAR, onDone, !shown)
        ->addProp("y", shown ? y + SETTLE_DEPTH : y, shown ? y : y + DROP_DEPTH);
}
