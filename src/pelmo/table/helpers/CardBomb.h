// The explosive shot: a growing disc that clears cards, but never those that it uncovers.
#pragma once

#include "base/Geometry.h"
#include "base/Subscription.h"
#include "pelmo/table/helpers/HelperSweep.h"

class UpdateEvent;

class CardBomb : public HelperSweep {
public:
    explicit CardBomb(const Ref<GameCard>& helper);
    void go();

private:
    void onFrameUpdate(const UpdateEvent& event);
    bool reaches(const GameCard& card) const override;
    void throwOff(const Ref<GameCard>& card) override { throwAwayFrom(card, _centre.x); }

    Point _centre;
    double _radius = 0;
    Subscription _frames;
};
