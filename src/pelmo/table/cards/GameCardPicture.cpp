// How a card's fields become its picture.
#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/table/cards/GameCard.h"
#include "pelmo/table/hazards/Hazard.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// A rough card's base picture is multiplied by this tint, and NO_TINT, which leaves colours
// unchanged, puts it back.
constexpr uint32_t ROUGH_TINT = 0xCCFFCC;
constexpr uint32_t NO_TINT = 0xFFFFFF;
constexpr double GLOW_PULSE_TIME = 0.8;

constexpr Point COUNTER_MIDDLE{23, 42};
constexpr double COUNTER_BOX_SIDE = 44;
constexpr double COUNTER_FONT_SIZE = 26;

Ref<GlimTexture> cardTexture(std::string_view name) {
    return Textures::Cards->getTexture(name);
}

} // namespace

// Builds the whole picture anew from the card's fields. The order of the calls is the stacking
// order: base, power-up icon, hazard overlay, lock, counter, glow. The fields for the old overlay
// and counter are emptied because removeChildren has just taken those pictures away.
void GameCard::setCardImage() {
    removeGlow();
    removeChildren();
    _overlay.reset();
    _counter.reset();

    // The base has to be the first child, since addCentered makes only the first one interactive,
    // and addOverlay tints it through _cardImage.
    _cardImage = addCentered(baseTexture());
    if (!Facedown && Suit == SUIT_POWERUP) addCentered(Textures::getPremiumItemIconSmallTexture(Value));
    addOverlay();
    if (lockKind() == Hazard::WATER) addCentered(cardTexture("water_lock"));
    if (lockKind() == Hazard::SANDWEDGE) addCentered(cardTexture("sand_lock"));

    const bool showsCrabgrass = !Facedown && HazardType == Hazard::CRABGRASS;
    if (showsCrabgrass) addCounter();
    if (showsCrabgrass || isJoker()) {
        _glow = addCentered(cardTexture("CardGlow"));
        pulseGlow();
    }
}

// Only the front of LockedByHazards decides the lock. A missing list, an empty one and an empty
// first entry all give None, so callers compare the result without further checks.
HazardKind GameCard::lockKind() const {
    if (!LockedByHazards || LockedByHazards->empty()) return HazardKind::None;
    const GameCard* lock = LockedByHazards->front().get();
    return lock ? lock->HazardType : HazardKind::None;
}

// The first match wins, so the order is a ranking. A sand wedge shows its own picture even face
// down, a face-up power-up stays blank whatever locks it, and a water lock hides the face of an
// ordinary card.
Ref<GlimTexture> GameCard::baseTexture() const {
    const bool showsBack = Suit == 0 || Facedown;
    if (HazardType == Hazard::SANDWEDGE) return cardTexture("WedgeCard");
    if (!showsBack && Suit == SUIT_POWERUP) return cardTexture("card_blank");
    if (lockKind() == Hazard::WATER) return cardTexture("WaterCard_back");
    if (lockKind() == Hazard::SANDWEDGE || (showsBack && IsSandTrap)) return cardTexture("SandCard");
    if (_horseshoe) return CardImages::HorseshoeTexture;
    if (showsBack) return CardImages::CardBackTexture;

    // Faces lie suit after suit, with suits counted from 1. If NUM_RANKS were 13, suit 2 with
    // value 3 would be picture 16. A number outside the list gives the blank card.
    const int face = (Suit - 1) * NUM_RANKS + Value;
    const bool known = face >= 0 && static_cast<size_t>(face) < CardImages::CardTextures.size();
    return known ? CardImages::CardTextures[static_cast<size_t>(face)] : cardTexture("card_blank");
}

// Only the base picture takes taps: the glow and the rough reach beyond the card.
Ref<GlimImage> GameCard::addCentered(const Ref<GlimTexture>& texture) {
    const auto image = make<GlimImage>(texture);
    if (texture) image->center();
    image->setInteractive(numChildren() == 0);
    return addChild(image);
}

// Being face down hides the card's own hazard but not a water lock, which is tested apart from it.
void GameCard::addOverlay() {
    const HazardKind shown = Facedown ? HazardKind::None : HazardType;
    if (shown == Hazard::ROUGH) _cardImage->setTintMult(ROUGH_TINT);

    if (shown == Hazard::WATER || lockKind() == Hazard::WATER) {
        _overlay = addCentered(cardTexture("WaterCard"));
        // Scales the water's colours by those already drawn beneath it, so the card shows through.
        _overlay->SourceBlend = BlendFactor::DestinationColor;
    } else if (shown == Hazard::ROUGH) {
        _overlay = addCentered(cardTexture("RoughCard"));
    } else if (shown == Hazard::CRABGRASS) {
        _overlay = addCentered(cardTexture("CrabgrassCard"));
    }
}

void GameCard::addCounter() {
    const auto format =
        TextStyles::getTextFormat(TextStyles::GENERIC_BUTTON, COUNTER_FONT_SIZE, clips::TextAlign::Center);
    _counter =
        addChild(make<GlimTextRendered>(COUNTER_BOX_SIDE, COUNTER_BOX_SIDE, std::to_string(HazardTimer), format));
    _counter->setFilters(TextStyles::getTextFilters(TextStyles::GENERIC_BUTTON, COUNTER_FONT_SIZE));
    _counter->setVerticalAlign(clips::VerticalAlign::Middle);
    // Turns the middle into a top left corner: (23, 42) less half of 44 each way is (1, 20).
    _counter->setPosition(COUNTER_MIDDLE - Point{COUNTER_BOX_SIDE, COUNTER_BOX_SIDE} / 2);
}

void GameCard::decrementHazardTimer() {
    --HazardTimer;
    if (_counter) _counter->setText(std::to_string(HazardTimer));
}

// Strips the hazard's parts without a rebuild, so the base texture stays as it was. setCardImage
// must have run before, because _cardImage is used unchecked.
void GameCard::removeHazardOverlay() {
    removeChild(std::exchange(_overlay, {}));
    removeChild(std::exchange(_counter, {}));
    _cardImage->setTintMult(NO_TINT);
    removeGlow();
}

void GameCard::removeGlow() {
    removeChild(std::exchange(_glow, {}));
    pulseGlow();
}

// A tween ends off the stage, and a card's picture is often made before the card is dealt.
void GameCard::setStage(GlimStage* stage) {
    GlimElementContainer::setStage(stage);
    pulseGlow();
}

// Ends the running pulse before it starts another, so two tweens never drive the same alpha. With
// no glow or no stage it only ends the old one, which is how removeGlow uses it.
void GameCard::pulseGlow() {
    if (const auto pulse = std::exchange(_glowPulse, {}).lock()) pulse->terminate();
    if (!_glow || !stage()) return;
    _glowPulse = GenericEaser::ease(_glow, GLOW_PULSE_TIME, GenericEaser::WAVE)->addProp("alpha", 0, 1);
    _glowPulse->Repeat = true;
}
