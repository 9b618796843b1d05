// Effects in which a card gives a glimpse of what a power-up would do, and then goes back.
#pragma once

#include "pelmo/effects/EffectBase.h"

class GameCard;
class GlimImage;

// Out, a short hold, back, a long rest. Asked to stop, it first goes back.
class PeekEffect : public EffectBase {
public:
    // Seconds.
    static constexpr double TIME_BETWEEN_FLIP = 1.5;
    static constexpr double FLIP_TIME = 0.25;
    static constexpr double FLIP_BACK_PAUSE = 0.4;
    static constexpr double CYCLE_TIME = TIME_BETWEEN_FLIP + 2 * FLIP_TIME + FLIP_BACK_PAUSE;

    void stop() override { _triggerStop = true; }

protected:
    PeekEffect(const Ref<GameCard>& card, double time, const Callback<>& onComplete);

    // Not for the very first move.
    virtual void onMoveBegins(bool /*outwards*/) {}
    virtual void pose(bool outwards, double fraction) = 0;

    const Ref<GameCard> _card;
    const double _startScaleX;

private:
    void onFrameUpdate(const UpdateEvent& event) override;

    // Of the move that runs, or comes next.
    bool _outwards = true;
    bool _waiting = false;
    // Into the move, or into the wait.
    double _elapsed = 0;
    bool _triggerStop = false;
};

// Flips to the suit that Flipside would give the card.
class FlipSuitChange : public PeekEffect {
public:
    static Ref<FlipSuitChange> flipSuitChange(const Ref<GameCard>& card, double time = FOREVER,
                                              const Callback<>& onComplete = {});

    FlipSuitChange(const Ref<GameCard>& card, double time, const Callback<>& onComplete);

private:
    void pose(bool outwards, double fraction) override;
    void restore() override;
    void showSuit(int suit);

    int _ownSuit;
};

// Folds towards the card's left edge, over its shadow.
class RudorodaFlip : public PeekEffect {
public:
    static Ref<RudorodaFlip> rudorodaFlip(const Ref<GameCard>& card, double time = FOREVER,
                                          const Callback<>& onComplete = {});

    RudorodaFlip(const Ref<GameCard>& card, double time, const Callback<>& onComplete);

private:
    void onMoveBegins(bool outwards) override;
    void pose(bool outwards, double fraction) override;
    void restore() override;
    // From 1, flat, towards 0.
    void setOpening(double opening);

    // From the card's middle to the line that it folds towards.
    double _hinge;
    Ref<GlimImage> _shadow;
};
