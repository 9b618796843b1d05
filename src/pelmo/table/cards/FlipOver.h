// Turns a card over where it lies.
#pragma once

#include "base/Ref.h"
#include "base/Subscription.h"

class GameCard;
class UpdateEvent;

class FlipOver : public RefCounted {
public:
    static constexpr double FLIP_TIME = 0.15;

    // The card's Facedown flag changes half-way through.
    static void flipCard(const Ref<GameCard>& card);

    explicit FlipOver(const Ref<GameCard>& card);

private:
    void onFrameUpdate(const UpdateEvent& event);

    Ref<GameCard> _card;
    double _time = 0;
    bool _flipped = false;
    Subscription _frames;
};
