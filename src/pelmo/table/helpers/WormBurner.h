// The worm burner: it crosses the screen and clears a row, but not the cards that this uncovers.
#pragma once

#include "base/Subscription.h"
#include "pelmo/table/helpers/HelperSweep.h"

class GlimElementContainer;
class UpdateEvent;

class WormBurner : public HelperSweep {
public:
    explicit WormBurner(const Ref<GameCard>& helper);
    // Holds the end of the tableau until the worm has gone.
    void go();

private:
    void crawl();
    void onFrameUpdate(const UpdateEvent& event);
    void stop();
    bool reaches(const GameCard& card) const override;
    void throwOff(const Ref<GameCard>& card) override;

    // 1 to the right, -1 to the left.
    int _direction;
    Ref<GlimElementContainer> _worm;
    Subscription _frames;
};
