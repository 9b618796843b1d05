// The two power-ups that make another card of the one that is tapped.
#include "pelmo/table/powerups/CardChangers.h"

#include "base/SeededRand.h"
#include "glimmet/elements/GlimImage.h"
#include "glimmet/particle/GlimEmitter.h"
#include "pelmo/assets/SoundEffects.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/effects/Particles.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/products/PremiumItems.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "pelmo/table/powerups/previews/PrevisAnimation.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Both power-ups turn the tapped card into another and share the animation. The card is set
// straight and bounced, its old picture is kept, its value and suit are replaced, and the old
// picture is laid over the new face and wiped away. The power-up finishes when the wipe is done.
// DeFuser draws a playing card and skips the show for a card that lies face down; GreatShot draws
// from the hole's helper cards.
constexpr uint32_t OLD_FACE_TINT = 0xCCCCCC;
constexpr double SPARKLE_DROP = 3;
// Seconds.
constexpr double BOUNCE_TIME = 0.15;
constexpr double DEFUSE_TIME = 1.8;
constexpr double GREAT_SHOT_TIME = 0.5;

void straighten(GameCard& card) {
    if (card.getRotationSaved()) card.setRotation(card.getOriginalRotation());
}

void swell(const Ref<GameCard>& card, double scale, const Callback<>& onDone) {
    GenericEaser::scaleTo(card, scale, scale, BOUNCE_TIME, GenericEaser::WAVE, onDone)->Reset = true;
}

void bounce(const Ref<GameCard>& card, const Callback<>& onDone = {}) {
    // The second, smaller swell starts when the first ends and carries the callback, so the next
    // step waits for both.
    swell(card, 1.5, [card, done = onDone.retained()] { swell(card, 1.2, done); });
}

// Lays the old face over the card, and wipes it away from the bottom up behind a line of sparkles.
void wipe(const Ref<GameCard>& card, const Ref<GlimTexture>& oldFace, double time, const Callback<>& onDone) {
    const auto face = card->addImage(oldFace);
    face->center();
    face->setTintMult(OLD_FACE_TINT);
    const Point size = face->pictureSize();

    // The mask hangs from the top left corner of the face. Shrinking its height therefore lifts
    // the bottom edge towards the top and uncovers the new face from below.
    const auto mask = card->addImage(Textures::SquareMask, -size.x / 2, -size.y / 2);
    mask->setScale(size.x / mask->pictureSize().x, size.y / mask->pictureSize().y);
    mask->setVisible(false);
    face->setMask(mask);

    const auto sparkles = card->addChild(make<GlimEmitter>(Particles::DefuseSparkleConfig));
    sparkles->start(time);
    // Same time and easing as the mask, so that the sparkles keep to its moving edge. On a face
    // 100 high they go from y = 53 to -47, 3 below the edge.
    GenericEaser::ease(sparkles, time, GenericEaser::POWERIN)
        ->addProp("y", size.y / 2 + SPARKLE_DROP, SPARKLE_DROP - size.y / 2);

    const auto end = [face, done = onDone.retained()] {
        face->removeFromParent();
        done();
    };
    GenericEaser::scaleTo(mask, mask->scaleX(), mask->scaleY() / 100, time, GenericEaser::POWERIN, end, true);
}

} // namespace

// ---- DeFuser

DeFuser::DeFuser()
    : PremiumPowerupBase(PremiumItems::ITEMID_DEFUSER) {
    collectTargets([](const GameCard& card) { return card.Clickable && card.Suit == SUIT_BONUS; });
}

void DeFuser::arm() {
    showPreview(make<DanceAnimation>(_objects, _disabledObjs));
    // With none available, clicks are masked while the preview shows; onStockArrived lifts the
    // mask once there is one to use.
    if (!available()) setClickMask();
}

void DeFuser::onStockArrived() {
    if (!available()) return;
    removeClickMask();
    showDropdownDialog();
}

void DeFuser::usePowerup(const Ref<GameCard>& card) {
    if (!card) return finish();
    endPreviewOn(card);
    straighten(*card);
    // A face-down card has no visible face to bounce or wipe, so it is changed straight away.
    if (card->Facedown) return change(card);
    bounce(card, {this, [this, card] { change(card); }});
}

void DeFuser::change(const Ref<GameCard>& card) {
    SoundEffects::play(SoundEffects::PowerupDefuser);
    // Has to be taken before setCardImage, which puts the new face in its place.
    const Ref<GlimTexture> oldFace = card->cardImage()->texture();
    // The draw comes from the board's own generator, so an extra or missing draw here would shift
    // the results of later ones.
    const CardValue face = randomPlayingCard(*board()->PlayRand);
    card->Value = face.Value;
    card->Suit = face.Suit;
    card->setCardImage();
    if (card->Facedown) return finish();
    wipe(card, oldFace, DEFUSE_TIME, {this, &DeFuser::finish});
}

// ---- GreatShot

GreatShot::GreatShot()
    : PremiumPowerupBase(PremiumItems::ITEMID_GREATSHOT) {
    // While the item isn't held, the whole tableau counts as disabled and no card becomes a
    // target, so the preview has nothing to offer.
    if (!isHeld()) {
        _disabledObjs = board()->tableauCards();
        return;
    }
    collectTargets([](const GameCard& card) {
        return card.Clickable && card.Suit != SUIT_BONUS && card.HazardType != Hazard::SANDWEDGE;
    });
}

void GreatShot::arm() {
    showPreview(make<DanceAnimation>(_objects, _disabledObjs));
}

GreatShot::Hint GreatShot::chooseHint() const {
    // The lock on the hole is tested first and outranks the rest. The tutorial also serves a
    // player who doesn't hold the item; Unavailable is left for one who holds it but has none to
    // use.
    if (isLockedForHole()) return Hint::Locked;
    return !isHeld() || available() ? Hint::Tutorial : Hint::Unavailable;
}

void GreatShot::onStockArrived() {
    showDropdownDialog();
    removeClickMask();
}

void GreatShot::usePowerup(const Ref<GameCard>& card) {
    if (!card) return finish();
    endPreviewOn(card);
    straighten(*card);
    bounce(card, {this, [this, card] { change(card); }});
}

void GreatShot::change(const Ref<GameCard>& card) {
    const Ref<GlimTexture> oldFace = card->cardImage()->texture();
    const auto kinds = board()->Hole->getBonusCards().value_or(std::vector<int>());
    card->Suit = SUIT_BONUS;
    // A hole that names no helper cards gives an explosive one, and then nothing is drawn from the
    // generator.
    card->Value =
        kinds.empty() ? BONUS_EXPLOSIVE : kinds[board()->PlayRand->randUint(static_cast<uint32_t>(kinds.size()))];
    // Sand never gets this far, as the constructor leaves such cards out of the targets; other
    // hazards come off along with the change.
    if (card->hasHazard()) Hazard::removeHazard(card);
    card->setCardImage();

    const auto end = [this, card] {
        card->setCardImage();
        // This bounce has no callback, so the power-up finishes while the card is still moving.
        bounce(card);
        finish();
    };
    wipe(card, oldFace, GREAT_SHOT_TIME, {this, end});
}
