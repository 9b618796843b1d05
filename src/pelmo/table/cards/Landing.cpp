#include "pelmo/table/cards/Landing.h"

#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/easing/GenericEaser.h"

namespace {

constexpr double LANDING_TIME = 0.1;
constexpr double SETTLE_DEPTH = 8;
constexpr double DROP_DEPTH = 200;
constexpr int OLDEST_DISCARD = 0;

// An undo or a rough card renumbers a pile under the cards in flight. Whatever their numbers say, the card that plays
// are matched against must end up on top.
int indexOnArrival(const Ref<GameCard>& card, const GameBoard& board, int indexPos, bool leftDiscard) {
    const Ref<GameCard>& current = leftDiscard ? board.CurrentDiscard2 : board.CurrentDiscard;
    const Ref<GameCard>& visible = leftDiscard ? board.VisibleDiscard2 : board.VisibleDiscard;
    if (card == current) return card == visible ? GameBoard::NEWEST_DISCARD : indexPos;
    return current && current == visible ? OLDEST_DISCARD : indexPos;
}

} // namespace

Ref<GenericEaser> landOnPile(const Ref<GameCard>& card, GameBoard& board, int indexPos, bool leftDiscard,
                             bool doubleInit, const Callback<>& onDone) {
    const int index = indexOnArrival(card, board, indexPos, leftDiscard);
    const bool shown = board.setVisibleDiscard(card, index, leftDiscard, doubleInit);
    if (!shown) board.CardEffects->addChild(card);
    const double y = card->y();
    return GenericEaser::ease(card, LANDING_TIME, GenericEaser::LINEAR, onDone, !shown)
        ->addProp("y", shown ? y + SETTLE_DEPTH : y, shown ? y : y + DROP_DEPTH);
}
