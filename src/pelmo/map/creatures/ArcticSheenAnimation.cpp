/*
 * Builds a gleam clip in which two pictures, each drawn once, take the places of inst_gleam and
 * inst_mask, while a third, a stretched pixel, is the window that clips the gleam. The public
 * constructor draws the pictures and delegates to the one that takes them, since the base class
 * needs them already made. Cleanup detaches the window, lets the base clean up and only then
 * disposes of the atlases.
 */
#include "pelmo/map/creatures/ArcticSheenAnimation.h"

#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/map/creatures/MapAnimationGroup.h"
#include "pelmo/map/creatures/PartPicture.h"
#include "platform/clips/Library.h"

namespace {

std::string clipOf(int version) {
    return "ma_sheen" + std::to_string(version);
}

Ref<GlimImage> imageOf(Ref<GlimTexture> texture) {
    return texture ? make<GlimImage>(std::move(texture)) : nullptr;
}

AnimationOptions wearing(const Ref<GlimImage>& gleam, const Ref<GlimImage>& mask) {
    AnimationOptions options{.useDisk = false};
    if (gleam) options.instanceElements["inst_gleam"] = gleam;
    if (mask) options.instanceElements["inst_mask"] = mask;
    return options;
}

// The member is emptied before the atlas goes, so a second Cleanup finds null and disposes of
// nothing twice.
void disposePicture(Ref<GlimImage>& image) {
    if (const auto gone = std::exchange(image, {}); gone && gone->texture()) gone->texture()->atlas()->dispose();
}

} // namespace

ArcticSheenAnimation::ArcticSheenAnimation(int version, const Ref<MapAnimationGroup>& group)
    : ArcticSheenAnimation(version, group,
                           Pictures{imageOf(drawPartOnce("ma_arc_gleam", "inst_gleam")),
                                    imageOf(drawPartOnce(clipOf(version), "inst_mask")),
                                    imageOf(drawPartOnce("ma_pixel", "inst_pixel"))}) {}

// The base is initialised before the members, so wearing() still reads filled pictures; the moves
// come after it.
ArcticSheenAnimation::ArcticSheenAnimation(int version, const Ref<MapAnimationGroup>& group, Pictures pictures)
    : InstanceNamedAnimation(clips::Library::create(clipOf(version)), {"inst_gleam", "inst_mask"},
                             wearing(pictures.gleam, pictures.mask))
    , _gleam(std::move(pictures.gleam))
    , _mask(std::move(pictures.mask))
    , _window(std::move(pictures.window)) {
    setName("inst_sheen" + std::to_string(version));
    if (group) group->setElementMatrix(this, name());
    // The mask's art is drawn over the gleam.
    for (const auto& part : {_gleam, _mask}) {
        // Raising the gleam first and the mask second leaves the mask on top. A part with another
        // parent has no index here and is skipped.
        if (part && part->parent() == this) setChildIndex(part, numChildren() - 1);
    }
    if (!_gleam || !_mask || !_window) return;
    // The window covers the mask's picture as it stands on the first frame, and tints the gleam with its own colour.
    const Rect cover = _mask->getBounds(this);
    const Rect pixel = _window->getBounds(_window);
    if (pixel.width <= 0 || pixel.height <= 0) return;
    // A pixel 2 wide at x = 1 and a cover 100 wide at x = 30 give a scale of 50 and a position of
    // 30 - 1 * 50 = -20, so the left edge lands on -20 + 50 = 30.
    _window->setScale(cover.width / pixel.width, cover.height / pixel.height);
    _window->setPosition(cover.x - pixel.x * _window->scaleX(), cover.y - pixel.y * _window->scaleY());
    addChild(_window);
    _window->setVisible(false);
    _gleam->setMask(_window);
}

// Only scale and offset are applied, because the constructor neither turns nor skews the window.
// Empty if the window was not added.
Rect ArcticSheenAnimation::window() const {
    if (!_window || _window->parent() != this) return {};
    const Matrix placed = _window->getLocalTransform();
    const Rect pixel = _window->getBounds(_window);
    return {placed.tx + pixel.x * placed.a, placed.ty + pixel.y * placed.d, pixel.width * placed.a,
            pixel.height * placed.d};
}

void ArcticSheenAnimation::Cleanup() {
    if (_gleam) _gleam->setMask(nullptr);
    InstanceNamedAnimation::Cleanup();
    disposePicture(_mask);
    disposePicture(_gleam);
    disposePicture(_window);
}
