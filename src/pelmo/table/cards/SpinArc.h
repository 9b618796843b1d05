// A card's spinning flight over the table, most often onto a discard pile.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Subscription.h"

class GameBoard;
class GameCard;
class GenericEaser;
class GlimElementContainer;
class GlimEmitter;
class UpdateEvent;

// The card flies in the board's CardEffects, and halts when it is no longer marked as a discard. A card that leaves the
// table, to no pile, flies in its ClearedCards, beneath the HUD.
class SpinArc : public RefCounted {
public:
    // The index of a flight that ends on no pile: its card leaves the display on arrival.
    static constexpr int NO_PILE = -1;

    static void spinArcToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double discardX,
                                 double discardY, bool leftDiscard = false, const Ref<GlimEmitter>& particleTrail = {});
    static void spinArcToTimer(const Ref<GameCard>& card, const Ref<GameBoard>& board,
                               const Ref<GlimEmitter>& particleTrail = {});
    // To somewhere on the bottom edge.
    static void spinArcRandom(const Ref<GameCard>& card, const Ref<GameBoard>& board,
                              const Ref<GlimEmitter>& particleTrail = {});
    static void arcTo(const Ref<GameCard>& card, const Ref<GameBoard>& board, double destX, double destY,
                      const Ref<GlimEmitter>& particleTrail = {});
    // This one cannot be stopped.
    static void spinArcToMultiplier(const Ref<GameCard>& card, const Ref<GameBoard>& board);

    // In vave mode, plays a flame burst at the card and returns a trail for its flight; otherwise empty.
    static Ref<GlimEmitter> igniteInVaveMode(const Ref<GameCard>& card, const Ref<GameBoard>& board);

    // False when the card has no flight. A card that has not landed stays where it is.
    static bool stopSpinArc(const Ref<GameCard>& card);
    static void reset();

    // The card and its trail fly in `layer`.
    SpinArc(const Ref<GameCard>& card, const Ref<GameBoard>& board, const Ref<GlimElementContainer>& layer,
            int indexPos, Point destination, bool leftDiscard, bool scale, const Ref<GlimEmitter>& particleTrail);

    // Empty after the flight.
    const Ref<GameCard>& card() const { return _card; }

private:
    void onFrameUpdate(const UpdateEvent& event);
    void dragTrail(Point from);
    void arrive();
    void halt();
    void cleanup();

    Ref<GameCard> _card;
    WeakRef<GameBoard> _board;
    int _indexPos;
    Point _start;
    Point _destination;
    bool _leftDiscard;
    bool _scale;
    double _time = 0;
    Ref<GlimEmitter> _trail;
    WeakRef<GenericEaser> _landing;
    Subscription _frames;
};
