/*
 * Makes pictures, texts and short tweens with the settings that the store's parts have in common,
 * and moves elements between parents without a visible jump. The functions keep no state of their
 * own; a tween's owner holds the WeakRef and passes it to halt before starting the next.
 */
#include "pelmo/table/carousel/StoreArt.h"

#include "glimmet/text/GlimTextRendered.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/assets/TextStyles.h"
#include "pelmo/assets/Textures.h"
#include "pelmo/core/Platform.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/table/board/GameBoard.h"
#include "pelmo/table/hud/CardFrame.h"
#include "zeph/easing/GenericEaser.h"

namespace StoreArt {

Ref<GlimTexture> texture(std::string_view name) {
    return Textures::Store->getTexture(name);
}

Ref<GlimImage> image(const Ref<GlimTexture>& texture, Point anchor) {
    const auto picture = make<GlimImage>(texture);
    // Without a texture there is no size to take the anchor from, so the picture keeps its default
    // offsets.
    if (!texture) return picture;
    // A texture of 100 by 50 with anchor {0.5, 0.2} gets the offsets 50 and 10.
    picture->setOffsetX(texture->width() * anchor.x);
    picture->setOffsetY(texture->height() * anchor.y);
    return picture;
}

Ref<GlimImage> image(std::string_view name, Point anchor) {
    return image(texture(name), anchor);
}

Ref<GlimTextRendered> text(Point box, std::string words, int style, double size, bool multiline) {
    const auto element = make<GlimTextRendered>(
        box.x, box.y, std::move(words), TextStyles::getTextFormat(style, size, clips::TextAlign::Center), multiline);
    element->setFilters(TextStyles::getTextFilters(style, size));
    element->center();
    return element;
}

double cardScale() {
    return Platform::current().cardPDAdjust();
}

Ref<GlimImage> cardGlow() {
    const auto glow = image(Textures::Cards->getTexture("CardGlow"));
    glow->setAlpha(0);
    glow->setInteractive(false);
    return glow;
}

void halt(WeakRef<GenericEaser>& tween) {
    // The tween may have ended and gone by itself; lock then gives nothing, and only the reference
    // is cleared.
    if (const auto running = tween.lock()) running->terminate();
    tween = {};
}

Ref<GenericEaser> dip(const Ref<GlimElement>& element, double distance, double time, const Callback<>& onDone) {
    const auto tween = GenericEaser::ease(element, time, GenericEaser::WAVE, onDone);
    // The present y is taken as the resting place, so the element should be at rest when this is
    // called.
    tween->addProp("y", element->y(), element->y() + distance)->Reset = true;
    return tween;
}

void liftAboveCardFrame(const Ref<GlimElement>& element) {
    const auto& board = TolvanePelmo::CurrentBoard;
    if (!board || !element->parent()) return;
    const auto& cardStage = board->CardStage;
    // Converted before the move, while the old parent still defines where the element is.
    element->setPosition(cardStage->globalToLocal(element->localToGlobal()));
    const int front = cardStage->getChildIndex(board->cardFrame()->front());
    // Just above the frame's front: index 4 gives 5. If the front is not on this stage, the
    // element goes on top of everything there.
    cardStage->addChildAt(element, front < 0 ? cardStage->numChildren() : front + 1);
}

} // namespace StoreArt
