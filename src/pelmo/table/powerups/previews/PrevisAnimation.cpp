// The looping motion by which an armed power-up shows its targets.
#include "pelmo/table/powerups/previews/PrevisAnimation.h"

#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/AttentionEffects.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/powerups/previews/PeekEffects.h"
#include "zeph/TimeMan.h"

// Runs a looping effect on each target and reports once when all have ended; the subclasses choose
// the effect. The constructor blocks clicks on the disabled cards, and keeps only those that were
// interactive, so that the end doesn't turn on others. `show` starts the effects and `hide` asks
// them to stop. Each effect calls `onDone` as it ends, but that waits until none is running before
// it gives the clicks back and calls the callback.
PrevisAnimationBase::PrevisAnimationBase(Cards objects, Cards disabledObjs)
    : _objects(std::move(objects))
    , _disabledObjs(std::move(disabledObjs)) {
    std::erase_if(_disabledObjs, [](const Ref<GameCard>& card) { return !card->interactive(); });
    for (const auto& card : _disabledObjs) card->setInteractive(false);
}

void PrevisAnimationBase::show() {
    // Empties the list, so that a second `show` doesn't start the effects twice.
    for (const auto& card : std::exchange(_objects, {})) {
        _animations.emplace_back(addEffect(card, {this, &PrevisAnimationBase::onDone}));
    }
}

void PrevisAnimationBase::hide(const Callback<>& onHideComplete) {
    if (_done) return onHideComplete();
    // Holds the animation until the end of the call, since the callback may let go of the last
    // other reference.
    const Ref<PrevisAnimationBase> self = this;
    _onComplete = onHideComplete;
    for (const auto& effect : runningEffects()) effect->stop();
    // With no effect running, nothing else would report the end. If the stops have already led to
    // it, `_done` makes this call do nothing.
    onDone();
}

bool PrevisAnimationBase::removeObject(const Ref<GameCard>& card) {
    for (const auto& effect : runningEffects()) {
        if (effect->Obj != card) continue;
        // Ends the effect at once, where `stop` would let the card finish its way back. If it was
        // the last one, the whole animation is done.
        effect->onDone();
        return true;
    }
    return false;
}

// Returns a list of its own with strong references, because ending an effect can lead to `onDone`,
// which clears `_animations` while a caller is still looping.
std::vector<Ref<EffectBase>> PrevisAnimationBase::runningEffects() const {
    std::vector<Ref<EffectBase>> effects;
    for (const auto& effect : _animations) {
        if (effect && !effect->Done) effects.push_back(effect.lock());
    }
    return effects;
}

void PrevisAnimationBase::onDone() {
    if (_done || !runningEffects().empty()) return;
    _done = true;
    _animations.clear();
    for (const auto& card : std::exchange(_disabledObjs, {})) {
        // A card played during the preview stays off.
        if (!card->IsPlayed) card->setInteractive(true);
    }
    _onComplete.callOnce();
}

Ref<EffectBase> DanceAnimation::addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) {
    return Dance::dance(card, 12, EffectBase::FOREVER, onComplete);
}

Ref<EffectBase> PulseAnimation::addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) {
    return Pulse::pulse(card, 1.1, EffectBase::FOREVER, 0.9, 2, onComplete);
}

Ref<EffectBase> BuzzAnimation::addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) {
    return Buzz::buzz(card, 2, EffectBase::FOREVER, 0.6, onComplete);
}

Ref<EffectBase> RudorodaFlipAnimation::addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) {
    return RudorodaFlip::rudorodaFlip(card, EffectBase::FOREVER, onComplete);
}

Ref<EffectBase> FlipSuitChangeAnimation::addEffect(const Ref<GameCard>& card, const Callback<>& onComplete) {
    return FlipSuitChange::flipSuitChange(card, EffectBase::FOREVER, onComplete);
}

void FlipSuitChangeAnimation::show() {
    // The effects must exist first, since the sound stops repeating as soon as it finds none
    // running.
    PrevisAnimationBase::show();
    playFlipSound();
}

void FlipSuitChangeAnimation::hide(const Callback<>& onHideComplete) {
    TimeMan::cancelCall({this, &FlipSuitChangeAnimation::playFlipSound});
    PrevisAnimationBase::hide(onHideComplete);
}

void FlipSuitChangeAnimation::playFlipSound() {
    if (runningEffects().empty()) return;
    SoundEffects::play(SoundEffects::PowerupFlipsideCardFlip);
    // One cycle is 1.5 + 2 * 0.25 + 0.4 = 2.4 seconds, so the sound comes with each flip outwards,
    // and the flip back is silent.
    TimeMan::callAfter({this, &FlipSuitChangeAnimation::playFlipSound}, PeekEffect::CYCLE_TIME);
}
