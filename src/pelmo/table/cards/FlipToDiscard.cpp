/*
 * Flies a card along a curved path while a frame listener spins and narrows it. For a draw or a
 * return a decoy sets out, and the real card takes its place half-way; a hop-in moves the real
 * card throughout. The path's completion, not the frame listener, ends the flight in endFlight,
 * which goes on to land or returnToPile. The board is held weakly, and if it is gone by then
 * neither of them runs.
 */
#include "pelmo/table/cards/FlipToDiscard.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/Elapsed.h"
#include "pelmo/rules/DrawDeck.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/cards/Landing.h"
#include "pelmo/table/hud/CardFrame.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>
#include <numbers>

namespace {
// Where the path's control points lie: above the piles, and short of the destination.
constexpr double HOP_HEIGHT = 140;
constexpr double HOP_LEAD = 20;
constexpr double FADE_IN_TIME = 0.5;
} // namespace

void FlipToDiscard::flipCardToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos,
                                      double drawX, double discardX, bool leftDiscard, bool doubleInit) {
    if (doubleInit) drawX = discardX = GameBoard::DOUBLEDISCARD1_X;
    make<FlipToDiscard>(card, board, indexPos, drawX, discardX, leftDiscard, doubleInit ? Motion::HopIn : Motion::Draw);
}

void FlipToDiscard::flipCardToDraw(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double drawX,
                                   double discardX, bool leftDiscard) {
    // The two x positions swap places, since the flight starts at the discard pile.
    make<FlipToDiscard>(card, board, indexPos, discardX, drawX, leftDiscard, Motion::Return);
}

FlipToDiscard::FlipToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double fromX,
                             double toX, bool leftDiscard, Motion motion)
    : _card(card)
    , _board(board)
    , _indexPos(indexPos)
    , _leftDiscard(leftDiscard)
    , _motion(motion)
    , _startScale(card->scaleX()) {
    _frames = TimeMan::frameListen({this, &FlipToDiscard::onFrameUpdate});
    const bool returning = motion == Motion::Return;

    _shown = board->CardEffects->addChild(motion == Motion::HopIn ? card : makeDecoy(fromX));
    if (motion == Motion::HopIn) {
        card->setPosition(fromX, AppBase::ScreenHeight / 2.0);
        GenericEaser::ease(card, FADE_IN_TIME)->addProp("alpha", 0, 1);
    } else if (returning) {
        // The real card leaves the table while the decoy shows its face, and is turned face down
        // now so that its back appears at the swap.
        card->removeFromParent();
        card->Facedown = true;
        card->setCardImage();
    }

    const Point from = _shown->position();
    const double top = from.y - HOP_HEIGHT;
    // The lead is taken against the direction of travel, with the discard pile to the right. A
    // draw from x 200 to 300 has its second control point at 280, a return from 300 to 200 at 220.
    _path = make<BezierTranslate>(_shown, from, Point{from.x, top},
                                  Point{toX + (returning ? HOP_LEAD : -HOP_LEAD), top}, Point{toX, from.y}, duration(),
                                  GenericEaser::LINEAR, Callback<>{this, &FlipToDiscard::endFlight});

    if (!returning) board->cardFrame()->cardHitPail();
    SoundEffects::playCardDrawSound();
}

Ref<GameCard> FlipToDiscard::makeDecoy(double x) const {
    // A returning card starts with its face up, so the decoy copies its rank and suit. For a draw,
    // suit 0 gives a back.
    const auto decoy = _motion == Motion::Return ? make<GameCard>(_card->Value, _card->Suit) : make<GameCard>(0, 0);
    decoy->setPosition(x, GameBoard::DECK_Y);
    decoy->setScale(GameBoard::DECK_SCALE);
    return decoy;
}

// Of two cards that go back together, the main one has to land on top.
double FlipToDiscard::duration() const {
    // Started together, the left card is back after 0.3 s and the main one after 0.4 s, so the
    // main one is added to the pile last.
    return _motion == Motion::Return && !_leftDiscard ? REVERSE_FLIP_TIME : FLIP_TIME;
}

void FlipToDiscard::onFrameUpdate(const UpdateEvent& event) {
    // A hop-in counts as finished from its first frame: the fraction is 1, which gives a full turn
    // and the full width, so the card neither spins nor narrows.
    _time = _motion == Motion::HopIn ? duration() : advanceWithin(_time, event.UpdateIdealDelta, duration());
    const double fraction = _time / duration();
    // The width is close to nothing around one half, which hides the exchange. Once _shown is the
    // card, the test fails and the swap is not repeated.
    if (fraction >= 0.5 && _shown != _card) swapDecoyForCard();
    _shown->setRotation((_motion == Motion::Return ? -360 : 360) * fraction);
    _shown->setScaleX(std::abs(std::cos(std::numbers::pi * fraction)) * _startScale);
}

void FlipToDiscard::swapDecoyForCard() {
    _card->setPosition(_shown->position());
    // The layer is read from the decoy, so this has to come before the decoy is removed.
    if (GlimElementContainer* layer = _shown->parent()) layer->addChild(_card);
    _shown->removeFromParent();
    _shown = _card;
    // Without this the path would go on moving the decoy.
    _path->setObject(_card);
}

void FlipToDiscard::endFlight() {
    _frames.reset();
    // The last frame may fall short of the end. At 0.29 of 0.3 s the card would be left at 348
    // degrees and slightly narrow.
    _card->setScaleX(_startScale);
    _card->setRotation(0);
    if (!_board) return;
    _motion == Motion::Return ? returnToPile() : land();
}

void FlipToDiscard::land() {
    const Ref<GameBoard> board = _board.lock();
    landOnPile(_card, *board, _indexPos, _leftDiscard, _motion == Motion::HopIn);
    board->onDrawComplete();
}

void FlipToDiscard::returnToPile() {
    const Ref<GameBoard> board = _board.lock();
    // The pile gets a new record with rank, suit and Shown only; the card's other state is not
    // carried over.
    DeckCard returned{{_card->Value, _card->Suit}};
    returned.Shown = _card->Shown;
    board->Draw->addTopCard(returned);
    _card->removeFromParent();

    board->setDrawClickable(true);
    board->onDrawComplete();
    board->setXRayCard();
    // Read after onDrawComplete, so that a card drawn again there is already off the count.
    board->cardFrame()->setCardsLeft(board->Draw->length());
    // The board may have drawn the card again at once.
    if (board->Draw->length() > 0) board->DrawButton->setVisible(true);
}
