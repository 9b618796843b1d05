// The power-up that shoots one card off the table.
#include "pelmo/table/powerups/Bullseye.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Jitter.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/AppBase.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Plays the shot as a chain in which each animation starts the next: recoil, a pause, a swing
// back, another pause, then a fall off the screen. The card moves to the effects layer at the
// start, and _card keeps hold of it between steps. The rules of the game are touched only in
// clearCard, at the end, by which time the table may have changed.
constexpr double BULLET_OFFSET_X = 15;
constexpr double BULLET_OFFSET_Y = 35;
constexpr double FLOOR_Y = AppBase::ScreenHeight + 150;
// Degrees.
constexpr double BULLET_SHOOT_ROTATION = 40;
constexpr double SETTLE_ROTATION = 10;
constexpr double MAX_SETTLE_ROTATION = 60;
// Seconds.
constexpr double RECOIL_TIME = 0.1;
constexpr double HANG_TIME = 0.3;
constexpr double MAX_SETTLE_TIME = 0.9;
constexpr double MAX_CARD_DROP_TIME = 1.3;

// Wraps a step so that it starts a short pause after the animation before it, rather than at the
// instant that one ends.
Callback<> afterHanging(const Callback<>& next) {
    return [next = next.retained()] { TimeMan::callAfter(next, HANG_TIME); };
}

} // namespace

Bullseye::Bullseye()
    : PremiumPowerupBase(PremiumItems::ITEMID_BULLSEYE) {
    collectTargets([](const GameCard& card) { return card.Clickable; });
}

void Bullseye::arm() {
    showPreview(make<DanceAnimation>(_objects, _disabledObjs));
}

void Bullseye::onStockArrived() {
    showDropdownDialog();
    removeClickMask();
}

void Bullseye::usePowerup(const Ref<GameCard>& card) {
    // Without a card there is nothing to shoot, so the power-up just ends.
    if (!card) return finish();
    _card = card;
    endPreviewOn(card);
    SoundEffects::play(SoundEffects::PowerupBullseye);
    // Must come before punchHole, which places its debris and smoke in this layer by the card's
    // own transform. That only fits while the layer is the card's parent.
    board()->StageEffects->addChild(card);
    punchHole();

    // Kicks the card further the way it already leans: -5 degrees goes to -45, while an upright
    // card goes to 40.
    const double recoil = card->rotation() < 0 ? -BULLET_SHOOT_ROTATION : BULLET_SHOOT_ROTATION;
    GenericEaser::rotateTo(card, card->rotation() + recoil, RECOIL_TIME, GenericEaser::POWERIN,
                           afterHanging({this, &Bullseye::settle}));
}

void Bullseye::punchHole() {
    const auto hole = _card->addImage(Textures::MiscGame->getTexture("BulletHole"), Jitter::range(-BULLET_OFFSET_X, 0),
                                      Jitter::range(-BULLET_OFFSET_Y, BULLET_OFFSET_Y));
    hole->center();
    const Point place = _card->getLocalTransform().transform(hole->position());
    burstAt(board()->StageEffects, place, Particles::BullseyeCardDebrisConfig, 0.1);
    burstAt(board()->StageEffects, place, Particles::BullseyeSmokeConfig, 0.5);
}

void Bullseye::settle() {
    const double angle = _card->rotation() > 0 ? -SETTLE_ROTATION : SETTLE_ROTATION;
    // Keeps the swing at an even pace whatever its length. From 45 degrees to -10 is 55 of the 60
    // degrees, so it takes 55 / 60 * 0.9, about 0.83 s.
    const double time = std::abs(_card->rotation() - angle) / MAX_SETTLE_ROTATION * MAX_SETTLE_TIME;
    GenericEaser::rotateTo(_card, angle, time, GenericEaser::POWERINOUT, afterHanging({this, &Bullseye::fall}));
}

void Bullseye::fall() {
    // Cards lower down have less far to fall and get less time: one halfway to the floor takes
    // 0.65 s rather than 1.3.
    const double time = (1 - _card->y() / FLOOR_Y) * MAX_CARD_DROP_TIME;
    GenericEaser::rotateTo(_card, -_card->rotation(), time, GenericEaser::POWERINOUT);
    GenericEaser::translateTo(_card, _card->x(), FLOOR_Y, time, Power(1, 3), {this, &Bullseye::clearCard}, true);
}

void Bullseye::clearCard() {
    // A helper card may have cleared it during the fall, the time run out, or the player given up.
    if (!_card->IsPlayed && !board()->GameOver && !board()->givenUp()) {
        // Hit as by a helper card, so that rough costs no discard.
        if (_card->hasHazard()) Hazard::playHazard(_card, make<GameCard>(BONUS_SKYBALL, SUIT_BONUS));
        board()->removeCard(_card);
        board()->applyCardHit(_card);
    }
    // Reached whether or not the card was still there to clear, so the power-up can't stay open
    // after the fall.
    finish();
}
