/*
 * Lays out a background's foreground pictures over its centred backdrop, and keeps those aligned
 * to a side at the screen's edge. update() builds the pictures and records the inset and the edge
 * pictures; refit() later moves those by the difference between the old layout and the new. Both
 * depend on x() and _inset describing the layout that the pictures now have.
 */
#include "pelmo/effects/Midground.h"

#include "glimmet/elements/GlimImage.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "pelmo/effects/GameBackground.h"
#include "zeph/AppBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double WIDE_ASPECT = 1.775;
constexpr double NARROW_ASPECT = 1.333;
constexpr double NARROW_INSET = 50;
// The ratio of the two atlases' scales above which the pictures are stretched.
constexpr double UNSTRETCHED_RATIO = 1.75;

// How far the pictures at the sides make way on a narrow screen.
double sideInset() {
    // The aspect 1.775 or wider gives 0, 1.5 gives 31 and 1.333 gives 50; a still narrower screen
    // gives more than 50.
    const double aspect = static_cast<double>(AppBase::VisibleWidth) / AppBase::ScreenHeight;
    return std::floor(std::max((WIDE_ASPECT - aspect) / (WIDE_ASPECT - NARROW_ASPECT), 0.0) * NARROW_INSET);
}

} // namespace

Midground::Midground() {
    setVisible(false);
    setInteractive(false);
}

Midground::~Midground() = default;

void Midground::update(const Ref<GameBackground>& gameBackground) {
    removeChildren();
    if (!gameBackground || gameBackground->foregroundAtlas() == _atlas) return;
    if (_atlas) _atlas->dispose();
    _atlas = gameBackground->foregroundAtlas();
    if (!_atlas) return;

    const auto& backgroundAtlas = gameBackground->backgroundTexture()->atlas();
    _backgroundWidth = backgroundAtlas->width();
    _inset = sideInset();
    _atEdges.clear();
    // Negative when the backdrop is wider than the screen. It must be set before the loop, which
    // reads x() to place the edge pictures.
    setX((AppBase::VisibleWidth - _backgroundWidth) / 2);
    const double stretch =
        std::max(backgroundAtlas->bitmapScaleFactor() / _atlas->bitmapScaleFactor() / UNSTRETCHED_RATIO, 1.0);
    // Undoing x() ties a picture to the screen instead of the backdrop. With 1000 visible of 1200,
    // x is -100: without an inset, a left offset of 20 becomes 120 and shows at 20, while a right
    // offset of 1100 becomes 1000 and shows at 900, still 100 from the right edge.
    for (const ForegroundElement& element : gameBackground->foregroundElements()) {
        const auto texture = _atlas->getTexture(element.name);
        if (!texture) continue;
        double left = element.offset.x;
        if (element.align == ForegroundElement::Align::Left) left -= x() + sideInset();
        if (element.align == ForegroundElement::Align::Right) left += x() + sideInset();
        const auto image =
            addImage(texture, left, element.offset.y, element.scale.x * stretch, element.scale.y, element.rotation);
        if (element.tint) image->setTintMult(*element.tint);
        if (element.align == ForegroundElement::Align::Left) _atEdges.emplace_back(image, -1);
        if (element.align == ForegroundElement::Align::Right) _atEdges.emplace_back(image, 1);
    }
}

void Midground::refit() {
    if (!_atlas) return;
    const double oldX = x();
    const double oldInset = std::exchange(_inset, sideInset());
    setX((AppBase::VisibleWidth - _backgroundWidth) / 2);
    // Uses the same sum as update(), so the pictures land where a fresh layout would put them. If
    // x goes from -100 to -150 and the inset from 0 to 10, the shift is -40: left pictures move by
    // 40 and right ones by -40.
    const double shift = x() - oldX + _inset - oldInset;
    for (const auto& [picture, side] : _atEdges) {
        if (const auto image = picture.lock()) image->setX(image->x() + side * shift);
    }
}
