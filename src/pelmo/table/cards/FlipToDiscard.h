// A card's hop from the draw pile onto a discard pile, or back, turning over on the way.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

class BezierTranslate;
class GameBoard;
class GameCard;
class UpdateEvent;

class FlipToDiscard : public RefCounted {
public:
    static constexpr double FLIP_TIME = 0.3;
    static constexpr double REVERSE_FLIP_TIME = 0.4;

    // Ends with the board's setVisibleDiscard and onDrawComplete. With `doubleInit` the card only fades in and hops,
    // at mid-screen.
    static void flipCardToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double drawX,
                                  double discardX, bool leftDiscard = false, bool doubleInit = false);
    // Ends with the card on top of the draw pile, and drawing enabled.
    static void flipCardToDraw(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double drawX,
                               double discardX, bool leftDiscard = false);

    enum class Motion { Draw, HopIn, Return };

    FlipToDiscard(const Ref<GameCard>& card, const Ref<GameBoard>& board, int indexPos, double fromX, double toX,
                  bool leftDiscard, Motion motion);

private:
    Ref<GameCard> makeDecoy(double x) const;
    double duration() const;
    void onFrameUpdate(const UpdateEvent& event);
    void swapDecoyForCard();
    void endFlight();
    void land();
    void returnToPile();

    Ref<GameCard> _card;
    // A decoy with the other side up until half-way, then the card.
    Ref<GameCard> _shown;
    WeakRef<GameBoard> _board;
    int _indexPos;
    bool _leftDiscard;
    Motion _motion;
    double _startScale;
    double _time = 0;
    WeakRef<BezierTranslate> _path;
    Subscription _frames;
};
