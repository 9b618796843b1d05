// A ladder tile's fall, its check mark and the bursting of its gift.
#include "pelmo/screens/tournament/dashboard/FallingTile.h"

#include "glimmet/elements/GlimImage.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/effects/animation/WizzleAnimation.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Plays a tile's animations and reports the end of each through the callback it was given. The
// gift, check and shadow are containers handed in by the owner; showMarks sets all of them at each
// stage, so no mark is left over from the one before. The gift's burst is a chain: startGlow and
// swellGift go by the clock, then burstGift, fadeGift and onGiftGone each follow the end of an
// ease.
constexpr double GLOW_AFTER_SECONDS = 0.5;
constexpr double SWELL_AFTER_SECONDS = 1.25;
constexpr double FADE_SECONDS = 0.1;

} // namespace

FallingTile::FallingTile(const Motions& motions, Ref<GlimElementContainer> checkMark,
                         Ref<GlimElementContainer> checkMarkShadow, Ref<GlimElementContainer> giftIcon)
    : _checkMark(std::move(checkMark))
    , _checkMarkShadow(std::move(checkMarkShadow))
    , _giftIcon(std::move(giftIcon))
    , _fallAnim(make<WizzleAnimation>())
    , _standAnim(make<WizzleAnimation>())
    , _checkMarkAnim(make<WizzleAnimation>()) {
    _fallAnim->addAnimation(this, motions.fall);
    _standAnim->addAnimation(this, motions.stand);
    _checkMarkAnim->addAnimation(_checkMark, motions.check);
    _checkMarkAnim->addAnimation(_checkMarkShadow, motions.shadow);
    showMarks(true, false);
}

FallingTile::~FallingTile() = default;

void FallingTile::showMarks(bool gift, bool check) {
    if (_giftIcon) _giftIcon->setVisible(gift);
    _checkMark->setVisible(check);
    _checkMarkShadow->setVisible(check);
}

void FallingTile::fall(const Callback<>& onComplete) {
    // The marks are not the tile's children and would hang in the air while it tips, so they go
    // first.
    showMarks(false, false);
    _fallAnim->setOnComplete({this, [this, onComplete] {
                                  setVisible(false);
                                  onComplete();
                              }});
    _fallAnim->start();
}

void FallingTile::stand(const Callback<>& onComplete) {
    // Undoes the hiding at the end of fall(). The gift comes back only when the tile is up.
    setVisible(true);
    _standAnim->setOnComplete({this, [this, onComplete] {
                                   showMarks(true, false);
                                   onComplete();
                               }});
    _standAnim->start();
}

void FallingTile::onReceiveGift(const Callback<>& onComplete) {
    showMarks(false, true);
    _checkMarkAnim->setOnComplete({this, [this, onComplete] {
                                       showMarks(false, false);
                                       onComplete();
                                   }});
    _checkMarkAnim->start();
}

void FallingTile::animateGiftExploding(const Callback<>& onComplete) {
    if (!_giftIcon) return onComplete();
    // Kept in a member because the end is reached several callbacks later, in onGiftGone.
    _onGiftGone = onComplete;
    showMarks(true, false);
    _glow = _giftIcon->addChild(make<GlimImage>(_giftIcon->getChildAt(0).as<GlimImage>()->texture()));
    // One and One add the copy's colours to the gift's, so fading it in brightens the picture. As
    // the gift's child it shakes and swells along.
    _glow->SourceBlend = _glow->DestinationBlend = BlendFactor::One;
    _glow->setAlpha(0);
    const Ref<GenericEaser> shake = GenericEaser::wiggle(_giftIcon, 15, 0.5);
    shake->Repeat = true;
    _shake = shake;
    // Counted from here, the swelling starts at 1.25 s and takes 0.25, the burst's growth 0.15 and
    // the fade 0.1, so the gift is gone after about 1.75 s.
    TimeMan::callAfter({this, &FallingTile::startGlow}, GLOW_AFTER_SECONDS);
    TimeMan::callAfter({this, &FallingTile::swellGift}, SWELL_AFTER_SECONDS);
}

void FallingTile::startGlow() {
    GenericEaser::fadeIn(_glow, 0.6);
}

void FallingTile::swellGift() {
    GenericEaser::scaleTo(_giftIcon, 1.25, 1.25, 0.25, GenericEaser::ACCEL, {this, &FallingTile::burstGift});
}

void FallingTile::burstGift() {
    if (!stage()) return;
    burstAt(_giftIcon, {}, Particles::LuckyConfig, 0.5)->setScale(1.5);
    GenericEaser::scaleTo(_giftIcon, 1.5, 1.5, 0.15, GenericEaser::LINEAR, {this, &FallingTile::fadeGift});
}

void FallingTile::fadeGift() {
    GenericEaser::fadeOut(_giftIcon->getChildAt(0), FADE_SECONDS);
    GenericEaser::fadeOut(_glow, FADE_SECONDS, {this, &FallingTile::onGiftGone});
}

void FallingTile::onGiftGone() {
    if (const auto shake = _shake.lock()) shake->terminate();
    _onGiftGone.callOnce();
}

void FallingTile::cleanup() {
    // Emptied before onGiftGone(), which then ends the repeating shake without reporting
    // completion.
    _onGiftGone = {};
    onGiftGone();
    TimeMan::cancelCall({this, &FallingTile::startGlow});
    TimeMan::cancelCall({this, &FallingTile::swellGift});
    for (const auto& animation : {_fallAnim, _standAnim, _checkMarkAnim}) animation->cleanup();
}
