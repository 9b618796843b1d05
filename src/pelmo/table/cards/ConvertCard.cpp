/*
 * Runs a conversion as a chain of timed steps: bounce starts after the delay, its tween calls
 * burst, burst schedules wipe, and the mask's tween in wipe calls finish. The registry holds a
 * strong reference to a running conversion from its constructor until finish erases it. stop can
 * break in at any step and also leads to finish, so tweens, sparkles and the old face are cleared
 * away in one place.
 */
#include "pelmo/table/cards/ConvertCard.h"

#include "base/Immortal.h"
#include "glimmet/elements/GlimImage.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "zeph/TimeMan.h"
#include "zeph/easing/GenericEaser.h"

#include <algorithm>

namespace {

constexpr double BOUNCE_SCALE = 1.25;
constexpr double BOUNCE_TIME = 0.4;
constexpr double BURST_SCALE = 0.7;
constexpr double BURST_TIME = 0.4;
constexpr double WIPE_DELAY = 0.2;
constexpr uint32_t OLD_FACE_TINT = 0xCCCCCC;
constexpr double WIPED_MASK_SCALE = 0.01;
// The sparkles run this far below the edge of the wipe.
constexpr double SPARKLE_DROP = 3;

struct Registry {
    std::vector<Ref<ConvertCard>> CardConversions;
};

auto& conversions() {
    return immortal<Registry>().CardConversions;
}

// Finds the first match, so of two conversions of the same card the older one is returned.
Ref<ConvertCard> conversionOf(const Ref<GameCard>& card) {
    const auto found = std::ranges::find(conversions(), card, &ConvertCard::getCard);
    return found == conversions().end() ? nullptr : *found;
}

} // namespace

Ref<ConvertCard> ConvertCard::convertCard(const Ref<GameCard>& card, int toValue, int toSuit, bool flip,
                                          double convertTime, double delay, const Callback<>& onComplete) {
    return make<ConvertCard>(card, toValue, toSuit, flip, convertTime, delay, onComplete);
}

void ConvertCard::stopConvert(const Ref<GameCard>& card, bool forceConvert) {
    if (const auto conversion = conversionOf(card)) conversion->stop(forceConvert);
}

void ConvertCard::stopAll(bool forceConvert) {
    // Walks a copy, because finish erases from the registry during the loop. A conversion that a
    // completion starts meanwhile is not in the copy and keeps running.
    for (auto pending = conversions(); !pending.empty(); pending.pop_back()) pending.back()->stop(forceConvert);
}

bool ConvertCard::isCardConverting(const Ref<GameCard>& card) {
    return static_cast<bool>(conversionOf(card));
}

ConvertCard::ConvertCard(const Ref<GameCard>& card, int toValue, int toSuit, bool flip, double convertTime,
                         double delay, const Callback<>& onComplete)
    : _card(card)
    , _toValue(toValue)
    , _toSuit(toSuit)
    , _flip(flip)
    , _convertTime(convertTime)
    , _onComplete(onComplete.retained()) {
    TimeMan::callAfter({this, &ConvertCard::bounce}, delay);
    conversions().emplace_back(this);
}

ConvertCard::~ConvertCard() = default;

// scaleY is saved because a running FlipOver changes only scaleX. stop puts the value back on both
// axes, which takes a card of even scale for granted.
void ConvertCard::bounce() {
    _restScale = _card->scaleY();
    _tweens.emplace_back(GenericEaser::scaleBounce(_card, BOUNCE_SCALE, BOUNCE_TIME, {this, &ConvertCard::burst}));
}

void ConvertCard::burst() {
    _restScale.reset();
    _sound = SoundEffects::play(SoundEffects::CritterCardReveal);
    if (const auto board = GameBoard::Singleton.lock()) {
        burstAt(board->CardEffects, _card->position(), Particles::BombConfig, BURST_TIME, Particles::BombTexture)
            ->setScale(BURST_SCALE);
    }
    // At the default convertTime the wipe ends 0.7 s after the burst: 0.2 waiting and 0.5 wiping.
    TimeMan::callAfter({this, &ConvertCard::wipe}, WIPE_DELAY);
}

// The old texture has to be taken before setValue, which rebuilds the picture and replaces the
// children. For the same reason the mask and the old face are added only afterwards.
void ConvertCard::wipe() {
    _oldFace = make<GlimImage>(_card->cardImage()->texture());
    _oldFace->setTintMult(OLD_FACE_TINT);
    _oldFace->center();
    const Point size = _oldFace->pictureSize();

    // A running flip will still invert Facedown, so the flag is set to what that turns into face
    // up: with FlipPending true it becomes true and the flip makes it false. With no flip running
    // it is false at once.
    if (_flip) _card->Facedown = _card->FlipPending;
    _card->setValue(_toValue, _toSuit);

    const auto mask = _card->addImage(Textures::SquareMask, -size.x / 2, -size.y / 2,
                                      size.x / Textures::SquareMask->width(), size.y / Textures::SquareMask->height());
    mask->setVisible(false);
    _card->addChild(_oldFace)->setMask(mask);

    _sparkles = burstAt(_card, {}, Particles::DefuseSparkleConfig, GlimEmitter::FOREVER);
    // Same time and curve as the mask below, so the sparkles stay with the wipe's edge as it
    // climbs. For a picture 132 high, y runs from 69 to -63.
    _tweens.emplace_back(GenericEaser::ease(_sparkles, _convertTime, GenericEaser::POWERIN)
                             ->addProp("y", size.y / 2 + SPARKLE_DROP, -size.y / 2 + SPARKLE_DROP));
    _tweens.emplace_back(GenericEaser::ease(mask, _convertTime, GenericEaser::POWERIN, {this, &ConvertCard::finish})
                             ->addProp("scaleY", mask->scaleY(), WIPED_MASK_SCALE));
}

void ConvertCard::stop(bool forceConvert) {
    // An empty card means that finish has already run.
    if (!_card) return;
    SoundEffects::stop(_sound);
    TimeMan::cancelCall({this, &ConvertCard::bounce});
    TimeMan::cancelCall({this, &ConvertCard::wipe});
    if (_restScale) _card->setScale(*_restScale);
    // An old face means that wipe has already given the card its new value. Facedown is left alone
    // here, and setClickable relies on that when it flips the card next.
    if (forceConvert && !_oldFace) _card->setValue(_toValue, _toSuit);
    finish();
}

void ConvertCard::finish() {
    // Erasing the registry's entry may drop the last other reference, so this one keeps the object
    // alive to the end of the method.
    const Ref<ConvertCard> self = this;
    for (const auto& tween : std::exchange(_tweens, {})) {
        if (tween) tween->terminate();
    }
    if (_sparkles) std::exchange(_sparkles, {})->stop();
    if (_oldFace) {
        _oldFace->mask()->removeFromParent();
        std::exchange(_oldFace, {})->removeFromParent();
    }
    std::erase(conversions(), self);
    // Emptied before the completion runs: a stop called from there returns early, and the same
    // card can be converted anew.
    _card.reset();
    _sound.reset();
    _onComplete.callOnce();
}
