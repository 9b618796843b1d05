// The skyball: its card falls off the screen, then a fireball rises and clears a column from the bottom up.
#pragma once

#include "base/Subscription.h"
#include "pelmo/table/helpers/HelperSweep.h"

class GlimElementContainer;
class UpdateEvent;

class Skyball : public HelperSweep {
public:
    explicit Skyball(const Ref<GameCard>& helper);
    // Holds the end of the tableau until the fireball has gone.
    void go();

private:
    void rise();
    void onFrameUpdate(const UpdateEvent& event);
    bool reaches(const GameCard& card) const override;
    // What it uncovers higher in the column is hit in its turn.
    void beforeHit(const GameCard&) override {}
    void throwOff(const Ref<GameCard>& card) override;

    Ref<GlimElementContainer> _fireball;
    double _previousY = 0;
    Subscription _frames;
};
