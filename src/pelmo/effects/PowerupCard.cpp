// The picture of a power-up as a playing card.
#include "pelmo/effects/PowerupCard.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "messages/proto/store.pb.h"
#include "pelmo/assets/CardImages.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/Platform.h"
#include "pelmo/effects/ParticleBurst.h"
#include "pelmo/effects/Particles.h"
#include "zeph/easing/GenericEaser.h"

namespace {

Ref<GlimImage> addCentered(GlimElementContainer& parent, const Ref<GlimTexture>& texture) {
    const auto image = parent.addChild(make<GlimImage>(texture));
    image->center();
    return image;
}

} // namespace

// The item is borrowed, not copied, and must outlive the card, because itemID() reads it on each
// call.
PowerupCard::PowerupCard(const msg::PremiumItem* item, bool tutorial, bool facedown)
    : _item(item)
    , _tutorial(tutorial) {
    setInteractive(false);
    const double scale = Platform::current().cardPDAdjust();
    _imageContainer = addChild(make<GlimElementContainer>());
    _imageContainer->setScale(scale);

    _face = _imageContainer->addChild(make<GlimElementContainer>());
    // The size comes from the icon, not the border. Multiplying by the container's scale gives it
    // in the card's own units: a picture 100 wide at a scale of 0.5 makes a card 50 wide.
    _size = addCentered(*_face, Textures::getPremiumItemIconLargeTexture(itemID()))->pictureSize() * scale;
    addCentered(*_face, Textures::Cards->getTexture("CardBorder"));
    _face->setVisible(!facedown);
    // Only a face-down card has a back; the face is built in either case, so flipFaceUp() just has
    // to show it.
    if (facedown) _back = addCentered(*_imageContainer, CardImages::CardBackTexture);
}

int PowerupCard::itemID() const {
    return _item->item_id();
}

void PowerupCard::flipFaceUp() {
    _imageContainer->removeChild(std::exchange(_back, {}));
    _face->setVisible(true);
}

// Only the newest pulse and sparkles are remembered, so call stopGlow() before starting again.
void PowerupCard::startGlow() {
    const auto glow = addCentered(*_imageContainer, Textures::Cards->getTexture("CardGlow"));
    glow->setInteractive(false);
    glow->setAlpha(0);
    const auto pulse = GenericEaser::ease(glow, PULSE_TIME, GenericEaser::WAVE)->addProp("alpha", 0, 1);
    pulse->Repeat = pulse->Reset = true;
    _pulse = pulse;
    // This burst has no end of its own and runs until stopGlow().
    _sparkles = burstAt(_imageContainer, {0, -cardHeight() / 2}, Particles::JokerWildConfig, GlimEmitter::FOREVER);
    // Both go on for as long as the card stands: ambient motion.
    glow->setAmbient(true);
    if (_sparkles) _sparkles->setAmbient(true);
}

void PowerupCard::stopGlow() {
    // Each handle is emptied as it is used, so a second call, or one on a card that never glowed,
    // does nothing. That lets cleanup() call this without asking.
    if (_sparkles) std::exchange(_sparkles, {})->stop();
    if (_pulse) std::exchange(_pulse, {})->terminate();
}

void PowerupCard::setTintMult(uint32_t color) {
    // Reaches the icon and the border. On a face-down card the colour shows only after the flip.
    for (const auto& image : _face->children()) image->setTintMult(color);
}

void PowerupCard::cleanup() {
    stopGlow();
    removeFromParent();
}
