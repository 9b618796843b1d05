// A sticker on the screen, with its border and perhaps the number of copies held.
#include "pelmo/screens/collections/StickerIcon.h"

#include "glimmet/text/GlimText.h"
#include "pelmo/screens/collections/StickerTextures.h"
#include "pelmo/ui/widgets/NewGlowAnimation.h"
#include "platform/Random.h"
#include "zeph/TimeMan.h"
#include "zeph/Util.h"
#include "zeph/easing/GenericEaser.h"

namespace {

// Wraps a sticker's picture in a glow animation and holds one use of the shared texture while
// _picture is set. create takes that use and cleanup gives it back, so an icon that is dropped
// without cleanup keeps the texture loaded. Once started, startAmbientAnimation and wiggle call
// each other in turn.
constexpr double MAX_WAIT_SECONDS = 5;

NewGlowStyle getGlowStyle(const Collectable& collectable) {
    const auto color = collectable.strokeColor();
    if (!color) return NewGlowStyle::NoGlow();
    // A colour of 0 selects the yellow stroke, not black; other values are used as they are.
    return *color == 0 ? NewGlowStyle::YellowStroke() : NewGlowStyle::NewGlowStyleWithColor(*color);
}

} // namespace

Ref<StickerIcon> StickerIcon::create(const Collectable& collectable, bool pulses) {
    const auto texture = Collections::getCollectionItemTexture(collectable.getCollectionItem());
    return texture ? make<StickerIcon>(collectable, texture, pulses && collectable.strokeColor()) : nullptr;
}

StickerIcon::StickerIcon(Collectable collectable, const Ref<GlimTexture>& texture, bool pulses)
    : _collectable(std::move(collectable)) {
    setName(_collectable.getCollectionItem().image());
    _picture = addChild(make<NewGlowAnimation>(
        texture, getGlowStyle(_collectable), pulses ? NewGlowAnimStyle::SlowGlowPulse : NewGlowAnimStyle::NoAnimation));
    _picture->setScale(Collections::getCollectionItemTextureScale());
}

void StickerIcon::setDimmed(bool dim) {
    if (_picture) _picture->setDimmed(dim);
}

Ref<GlimText> StickerIcon::addCount(const Ref<GlimFont>& font, Point position) {
    _count = addChild(make<GlimText>(font));
    _count->setName("count");
    _count->setPosition(position);
    // Cancels the icon's scale as it is now: at 0.5 the number gets 2. Set the icon's scale first,
    // since a later change resizes the number too.
    _count->setScale(1 / scaleX());
    return _count;
}

// Needs addCount first, because _count is used without a check.
void StickerIcon::setCount(int count, bool showsZero) {
    setDimmed(count == 0);
    _count->setText(Util::numberFormat(count));
    _count->setVisible(count > 0 || showsZero);
}

void StickerIcon::startAmbientAnimation() {
    // When cleanup comes during a bounce, the end of the bounce still leads here, and the empty
    // _picture stops the round.
    if (_picture) TimeMan::callAfter({this, &StickerIcon::wiggle}, platform::Random::next() * MAX_WAIT_SECONDS);
}

void StickerIcon::wiggle() {
    GenericEaser::wiggle(_picture);
    GenericEaser::scaleBounce(_picture, 1.1, 0.4, {this, &StickerIcon::startAmbientAnimation});
}

void StickerIcon::stopGlow() {
    if (_picture) _picture->stopAnimation();
}

void StickerIcon::cleanup() {
    // The empty _picture marks a finished cleanup; a second one must not give back a use that
    // belongs to another icon.
    if (!_picture) return;
    TimeMan::cancelCall({this, &StickerIcon::wiggle});
    std::exchange(_picture, {})->cleanup();
    Collections::disposeCollectionItemTexture(_collectable.getCollectionItem());
    removeFromParent();
}
