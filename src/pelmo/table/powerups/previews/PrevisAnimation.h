// The looping motion by which an armed power-up shows its targets.
#pragma once

#include "base/Callback.h"

#include <vector>

class EffectBase;
class GameCard;

// Runs one effect on each target, and keeps other cards from taking taps meanwhile.
class PrevisAnimationBase : public RefCounted {
public:
    using Cards = std::vector<Ref<GameCard>>;

    explicit PrevisAnimationBase(Cards objects, Cards disabledObjs = {});

    virtual void show();
    // Lets every effect come to rest. A second call before then takes the place of the first.
    virtual void hide(const Callback<>& onHideComplete = {});
    // Ends one target's effect at once. False when it has none.
    bool removeObject(const Ref<GameCard>& card);

protected:
    virtual Ref<EffectBase> addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) = 0;
    std::vector<Ref<EffectBase>> runningEffects() const;

private:
    void onDone();

    Cards _objects;
    Cards _disabledObjs;
    std::vector<WeakRef<EffectBase>> _animations;
    Callback<> _onComplete;
    bool _done = false;
};

class DanceAnimation : public PrevisAnimationBase {
    using PrevisAnimationBase::PrevisAnimationBase;
    Ref<EffectBase> addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) override;
};

class PulseAnimation : public PrevisAnimationBase {
    using PrevisAnimationBase::PrevisAnimationBase;
    Ref<EffectBase> addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) override;
};

class BuzzAnimation : public PrevisAnimationBase {
    using PrevisAnimationBase::PrevisAnimationBase;
    Ref<EffectBase> addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) override;
};

class RudorodaFlipAnimation : public PrevisAnimationBase {
    using PrevisAnimationBase::PrevisAnimationBase;
    Ref<EffectBase> addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) override;
};

class FlipSuitChangeAnimation : public PrevisAnimationBase {
public:
    using PrevisAnimationBase::PrevisAnimationBase;

    void show() override;
    void hide(const Callback<>& onHideComplete = {}) override;

private:
    Ref<EffectBase> addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) override;
    void playFlipSound();
};
