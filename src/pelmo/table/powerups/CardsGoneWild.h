// The mega during which every tapped card plays, until enough of them have flown into the pinata.
#pragma once

#include "base/Subscription.h"
#include "pelmo/table/powerups/MegaPowerup.h"

class GameCard;
class GlimEmitter;

class CardsGoneWild : public MegaPowerupBase {
public:
    static bool isActive();
    static void sendCardToPinata(const Ref<GameCard>& card);

    CardsGoneWild();

    void start(double powerLevel, const Callback<>& onComplete = {}, bool startInPreview = false) override;
    void stop() override;
    void cleanup() override;

private:
    void dance();

    Ref<GlimEmitter> _discoLights;
    bool _active = false;
    int _swinging = 0;
    int _cleared = 0;
    // Real seconds.
    double _lastSwing = 0;
    Subscription _frames;
};
