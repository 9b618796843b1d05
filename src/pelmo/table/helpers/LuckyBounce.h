// The lucky bounce: a horseshoe that hops from card to card, and may leave another of its kind behind.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Subscription.h"

class GameBoard;
class GameCard;
class UpdateEvent;

// Acts on the board in play. The scheduler keeps it alive while it flies.
class LuckyBounce : public RefCounted {
public:
    explicit LuckyBounce(const Ref<GameCard>& helper);
    // Holds the end of the tableau until the horseshoe has left the screen.
    void go();

private:
    void flyToCard();
    void flyOffScreen();
    void launch(Point end, double duration);
    void onFrameUpdate(const UpdateEvent& event);
    Ref<GameCard> cardInReach() const;
    void catchCard(const Ref<GameCard>& card);
    void leaveHelperOn(const Ref<GameCard>& card);
    void stop();

    Ref<GameBoard> _board;
    Ref<GameCard> _horseshoe;
    int _bounces = 0;
    int _stickyCount = 0;
    bool _detectsHits = false;

    // The present flight, in units, milliseconds and degrees.
    Point _start;
    Point _velocity;
    double _elapsed = 0;
    double _duration = 0;
    double _spin = 0;
    double _swell = 0;
    Subscription _frames;
};
