// Effects in which a card gives a glimpse of what a power-up would do, and then goes back.
#include "pelmo/table/powerups/previews/PeekEffects.h"

#include "glimmet/GlimUtils.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/effects/Elapsed.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/powerups/Flipside.h"
#include "zeph/easing/GenericEaser.h"
#include "zeph/events/UpdateEvent.h"

#include <cmath>

namespace {

// Lets a card act out a change and take it back, over and over. `PeekEffect` keeps the clock,
// alternating moves with waits, and hands its subclass a direction and a fraction from 0 to 1 to
// pose. One subclass narrows the card and swaps its suit, the other folds it over a shadow. They
// work on the card itself and not on a copy, so `restore` has to put back whatever a pose has
// changed.
constexpr uint32_t OTHER_SUIT_TINT = 0xEEEEEE;
constexpr double FOLDED_WIDTH = 0.1;
constexpr double MAX_GLOW_ALPHA = 0.6;
constexpr double GLOW_START_SCALE = 0.5;
constexpr double CARD_IMAGE_OFFSET_X = 5;
constexpr double SHADOW_ALPHA = 0.3;
// The shadow narrows by this share of what the card does.
constexpr double SHADOW_LAG = 0.75;

} // namespace

PeekEffect::PeekEffect(const Ref<GameCard>& card, double time, const Callback<>& onComplete)
    : EffectBase(card, time, onComplete)
    , _card(card)
    , _startScaleX(card->scaleX()) {}

void PeekEffect::onFrameUpdate(const UpdateEvent& event) {
    _elapsed += event.UpdateIdealDelta;
    if (_waiting) {
        // In the long rest the card is already home, so a stop ends the effect at once. During the
        // short hold it cuts the wait and starts the way back.
        if (_triggerStop && _outwards) return onDone();
        const double wait = _outwards ? TIME_BETWEEN_FLIP : FLIP_BACK_PAUSE;
        if (!_triggerStop && !hasElapsed(_elapsed, wait)) return;
        // Time beyond the wait goes into the move: 0.42 seconds into a hold of 0.4, the move
        // starts at 0.02. A stop may cut the wait short, and the limit keeps that from going
        // negative.
        _elapsed = std::max(0.0, _elapsed - wait);
        _waiting = false;
        onMoveBegins(_outwards);
    }

    _waiting = hasElapsed(_elapsed, FLIP_TIME);
    // The last frame is posed at exactly 1, however late it comes, so the move ends in its full
    // pose.
    pose(_outwards, _waiting ? 1 : _elapsed / FLIP_TIME);
    if (!_waiting) return;
    _elapsed -= FLIP_TIME;
    // From here the flag names the next move, so outwards means that the card has just come home.
    _outwards = !_outwards;
    if (_triggerStop && _outwards) onDone();
}

// ---- FlipSuitChange

Ref<FlipSuitChange> FlipSuitChange::flipSuitChange(const Ref<GameCard>& card, double time,
                                                   const Callback<>& onComplete) {
    return start<FlipSuitChange>(card, onComplete, time);
}

FlipSuitChange::FlipSuitChange(const Ref<GameCard>& card, double time, const Callback<>& onComplete)
    : PeekEffect(card, time, onComplete)
    , _ownSuit(card->Suit) {}

void FlipSuitChange::pose(bool outwards, double fraction) {
    _card->setScaleX(_startScaleX * (1 - GenericEaser::WAVE.ease(fraction)));
    // Tests for the second half and not for the middle, which a frame may step over. After the
    // first swap `showSuit` returns early.
    if (fraction >= 0.5) showSuit(outwards ? Flipside::getFlippedSuit(_ownSuit) : _ownSuit);
}

void FlipSuitChange::restore() {
    _card->setScaleX(_startScaleX);
    showSuit(_ownSuit);
}

void FlipSuitChange::showSuit(int suit) {
    // A super streak may have made a helper card of it meanwhile.
    if (_card->Suit == suit || !_card->hasPlayingSuit()) return;
    // Changes the suit that the card really has, not just its picture, so the way back and
    // `restore` both have to return it.
    _card->Suit = suit;
    _card->setCardImage();
    if (suit != _ownSuit) _card->cardImage()->setTintMult(OTHER_SUIT_TINT);
}

// ---- RudorodaFlip

Ref<RudorodaFlip> RudorodaFlip::rudorodaFlip(const Ref<GameCard>& card, double time, const Callback<>& onComplete) {
    return start<RudorodaFlip>(card, onComplete, time);
}

RudorodaFlip::RudorodaFlip(const Ref<GameCard>& card, double time, const Callback<>& onComplete)
    : PeekEffect(card, time, onComplete)
    , _hinge(card->cardImage()->pictureSize().x / 2 + CARD_IMAGE_OFFSET_X)
    , _shadow(make<GlimImage>(card->cardImage()->texture())) {
    _shadow->setInteractive(false);
    _shadow->setOffsetX(-CARD_IMAGE_OFFSET_X);
    _shadow->setOffsetY(_shadow->pictureSize().y / 2);
    // Puts the shadow's pivot on the hinge. For a picture 100 wide at scale 1 the hinge is 55 from
    // the middle, so a card at x 300 has it at 245.
    _shadow->setPosition(card->x() - _hinge * _startScaleX, card->y());
    _shadow->setScale(_startScaleX, card->scaleY());
    _shadow->setTintMult(0);
    _shadow->setAlpha(SHADOW_ALPHA);
    if (auto* parent = card->parent()) parent->addChildAt(_shadow, parent->getChildIndex(card));
}

void RudorodaFlip::onMoveBegins(bool outwards) {
    SoundEffects::play(outwards ? SoundEffects::HoleChallengeUIOpen : SoundEffects::HoleChallengeUIClose);
}

void RudorodaFlip::pose(bool outwards, double fraction) {
    const double progress = GenericEaser::POWERINOUT.ease(fraction);
    // Goes from 1 to 0.1 on the way out and back to 1. It stays above 0, because `setOpening`
    // divides by it.
    setOpening(std::lerp(FOLDED_WIDTH, 1, outwards ? 1 - progress : progress));
}

void RudorodaFlip::restore() {
    setOpening(1);
    _shadow->removeFromParent();
}

void RudorodaFlip::setOpening(double opening) {
    // The pivot holds the hinge still, so that the card's position stays the board's to set.
    _card->setScaleX(_startScaleX * opening);
    // With a hinge at 55 and an opening of 0.5 the offset is 55: the hinge is then 110 from the
    // pivot at half scale, which is 55 on the table, as when flat.
    _card->setOffsetX(_hinge * (1 / opening - 1));
    _shadow->setScaleX(_startScaleX * (1 - (1 - opening) * SHADOW_LAG));

    // There is no glow until the card is less than half open. At 0.1 it is 0.8 * 0.6 * 255, about
    // 122.
    const double glow = std::max(0.0, 1 - opening / GLOW_START_SCALE) * MAX_GLOW_ALPHA * 255;
    GlimUtils::setObjectColor(_card, 1, 1, 1, glow, glow, glow);
}
