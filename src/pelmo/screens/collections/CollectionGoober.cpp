// A sticker that has just been won: it pops onto the screen, may be tapped, and flies to its set's strip.
#include "pelmo/screens/collections/CollectionGoober.h"

#include "glimmet/GlimStage.h"
#include "glimmet/MouseEvent.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/effects/BezierTranslate.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/screens/collections/CollectionUIManager.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/modes/LongDrive.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <cmath>

namespace {

// Animates a won sticker from its first appearance to its landing. show() schedules spawn(), which
// swells the picture while it travels to its resting place; a tap swells it again and hands it to
// CollectionUIManager; animateIconToDropDown() flies it to a target and calls back. The tap and
// the flight call stopMoving() first, since animations left over from the stage before would pull
// on the same picture. A null picture means there is nothing to animate.
constexpr double SPAWN_SECONDS = 0.33;
constexpr double SPAWN_OVERSHOOT = 1.1;
constexpr double TAP_SWELL = 1.25;
constexpr double TAP_SECONDS = 0.1;
constexpr double FLIGHT_SECONDS = 0.33;
constexpr double LANDED_SCALE = 0.495;
constexpr double LANDING_SHIFT = -10;
constexpr double BURST_SECONDS = 0.1;

// Returns the emitter so that a flight can carry it along; a burst that stays in place ignores the
// result.
Ref<GlimEmitter> sparkle(Point position, double seconds) {
    return burstAt(GlimStage::current()->getLayerTop(), position, Particles::LuckyConfig, seconds);
}

} // namespace

CollectionGoober::CollectionGoober(const Collectable& collectable, const Route& route)
    : itemId(collectable.getCollectionItem().id())
    , collectionId(collectable.getCollectionItem().collection_id())
    , _route(route)
    , _picture(StickerIcon::create(collectable)) {
    setName("wonSticker");
    // Without a picture the container stays empty, and textureLoaded() tells the owner so.
    if (!_picture) return;
    addChild(_picture)->setPosition(route.spawn);
    _picture->setVisible(false);
    _picture->setScale(0);
}

void CollectionGoober::show(double delay, double scaleModifier) {
    if (!_picture) return;
    GlimStage::current()->getLayerTop()->addChild(this);
    _restScale = scaleModifier;
    _taps = addEventListener(MouseEvent::MOUSE_DOWN, {this, &CollectionGoober::onTap});
    SoundEffects::play(SoundEffects::GetHeart);
    // Until the delay is over the sticker stays hidden at scale 0; stopMoving() can still call
    // this off.
    TimeMan::callAfter({this, &CollectionGoober::spawn}, delay);
}

void CollectionGoober::spawn() {
    _picture->setVisible(true);
    // The steps are written last to first, as each is the callback of the one before. With a
    // resting scale of 1, the picture grows to 1.1 in 0.2475 s and settles to 1 in 0.0825 s,
    // together the 0.33 s of the path, and then bounces.
    const auto bounce = [this] { _tweens.emplace_back(GenericEaser::scaleBounce(_picture, SPAWN_OVERSHOOT, 0.1)); };
    const auto settle = [this, bounce] { tweenScale(_restScale, SPAWN_SECONDS * 0.25, {this, bounce}); };
    tweenScale(SPAWN_OVERSHOOT * _restScale, SPAWN_SECONDS * 0.75, {this, settle});
    _path = make<BezierTranslate>(_picture, _picture->position(), _route.hump1, _route.hump1, _route.rest,
                                  SPAWN_SECONDS, GenericEaser::ACCEL);
}

void CollectionGoober::onTap() {
    // The first tap turns interaction off, so a second one cannot collect the sticker twice.
    if (!interactive()) return;
    setInteractive(false);
    _picture->stopGlow();
    stopMoving();
    // A tap may come in the middle of the swelling, so the size is put back before the new swell
    // starts from it.
    _picture->setScale(_restScale);
    tweenScale(TAP_SWELL * _restScale, TAP_SECONDS, {this, [this] { CollectionUIManager::collectItem(this); }});
    sparkle(_picture->position(), BURST_SECONDS);
    SoundEffects::play(SoundEffects::GetHeart);

    const Ref<GameBoard>& board = TolvanePelmo::CurrentBoard;
    if (board && !board->GameOver && board->Longdrive) board->Longdrive->collectableCollected();
}

void CollectionGoober::animateIconToDropDown(Point target, const Callback<>& onLanded) {
    // The caller is told at once, so that a run of several stickers does not wait for one that
    // cannot fly.
    if (!_picture) return onLanded();
    // A tap would stop the flight, and the whole run with it.
    setInteractive(false);
    stopMoving();
    GlimStage::current()->getLayerTop()->addChild(this);
    _picture->setVisible(true);

    // The width grows to 0.99 in the first 0.264 s and shrinks to 0.495 in the last 0.066 s.
    _tweens.emplace_back(GenericEaser::stepProp(_picture, "scaleX", {2 * LANDED_SCALE, LANDED_SCALE},
                                                {FLIGHT_SECONDS * 0.8, FLIGHT_SECONDS * 0.2}, GenericEaser::LINEAR));
    _picture->setScaleY(0);
    // The height goes between 0.495 and 0 in five steps of 0.0495 s, which makes the sticker seem
    // to flip. They end after 0.2475 s, before the landing at 0.33 s.
    _tweens.emplace_back(GenericEaser::stepProp(_picture, "scaleY", {LANDED_SCALE, 0, LANDED_SCALE, 0, LANDED_SCALE},
                                                std::vector(5, FLIGHT_SECONDS * 0.15), GenericEaser::LINEAR));

    const Point start = _picture->position();
    // Whole units, shifted left: a target x of 120.7 becomes 120 and then 110.
    const Point end{std::trunc(target.x) + LANDING_SHIFT, std::trunc(target.y)};
    // The picture is hidden before `landed` runs, so the caller takes over a sticker that is no
    // longer seen.
    const auto land = [this, end, landed = onLanded.retained()] {
        _picture->setVisible(false);
        sparkle(end, BURST_SECONDS);
        landed();
    };
    _path = make<BezierTranslate>(_picture, start, _route.hump2, _route.hump1, end, FLIGHT_SECONDS, GenericEaser::ACCEL,
                                  Callback<>{this, land});
    // A trail of sparkles takes the same curve in the same time as the picture.
    make<BezierTranslate>(sparkle(start, FLIGHT_SECONDS), start, _route.hump2, _route.hump1, end, FLIGHT_SECONDS,
                          GenericEaser::ACCEL);
    SoundEffects::play(SoundEffects::FreePowerupDiscard);
}

void CollectionGoober::tweenScale(double scale, double seconds, const Callback<>& onDone) {
    _tweens.emplace_back(GenericEaser::scaleTo(_picture, scale, scale, seconds, GenericEaser::LINEAR, onDone));
}

void CollectionGoober::stopMoving() {
    TimeMan::cancelCall({this, &CollectionGoober::spawn});
    // The list is emptied before the loop, which thus walks a copy of its own even if ending a
    // tween were to add another. Tweens that are already gone fail to lock and are skipped.
    for (const auto& kept : std::exchange(_tweens, {})) {
        if (const auto tween = kept.lock()) tween->terminate();
    }
    if (const auto path = _path.lock()) path->stop();
}

void CollectionGoober::cleanup() {
    stopMoving();
    // The member is emptied as the picture is cleaned up, so a second call finds nothing left to
    // do here.
    if (_picture) std::exchange(_picture, {})->cleanup();
    removeFromParent();
}
