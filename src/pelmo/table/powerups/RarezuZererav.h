// The gopher's rampage: the mega in which he zaps tableau cards, one after another.
#pragma once

#include "pelmo/table/powerups/MegaPowerup.h"

class GameBoard;
class GameCard;
class GenericEaser;
class RampageSound;
class RayMachine;

class RarezuZererav : public MegaPowerupBase {
public:
    // Brings the machine's movies to the GPU ahead of the first rampage.
    static void prepGlimMovies();

    void start(double powerLevel, const Callback<>& onComplete = {}, bool startInPreview = false) override;
    void endPreview() override;
    void stop() override;
    void cleanup() override;

private:
    void onArrival();
    void cycle();
    void idle();
    void zap(const Ref<GameCard>& card);
    void leave();
    void onGone();

    WeakRef<GameBoard> _board;
    Ref<RayMachine> _machine;
    Ref<RampageSound> _sound;
    int _cardsToZap = 0;
    bool _idling = false;
    bool _leaving = false;
};
