// The helpers that work on element trees and numbers; the conversions are in convert/.
#include "glimmet/GlimUtils.h"
#include "base/Immortal.h"

#include "base/Numbers.h"
#include "glimmet/GlimStage.h"
#include "glimmet/filters/BlurFilter.h"
#include "glimmet/text/GlimFont.h"
#include "glimmet/texture/RenderTextureSource.h"
#include "platform/clips/DisplayObject.h"

#include <bit>
#include <cmath>

namespace {

// Walks depth first in child order. Containers themselves are not visited, so an empty one yields
// nothing, and a null element is skipped.
void forEachLeaf(const Ref<GlimElement>& element, const std::function<void(GlimElement&)>& visit) {
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) forEachLeaf(child, visit);
    } else if (element) {
        visit(*element);
    }
}

// Carries the accumulated transform down the tree and unites the transformed bounds on the way
// back up. The element must not be null.
Rect pictureExtent(const Ref<GlimElement>& element, const Matrix& parentToReference) {
    const Matrix toReference = element->getTransform(parentToReference);
    const Point size = element->pictureSize();
    Rect extent = toReference.transformBounds({0, 0, size.x, size.y});
    if (const auto container = element.as<GlimElementContainer>()) {
        for (const auto& child : container->children()) extent = extent.united(pictureExtent(child, toReference));
    }
    return extent;
}

// The blur that spreads `density` times as many texels as `blur` does. Each pass adds its variance: a whole unit is a
// pass of the widest kernel, and a part of one narrows that kernel in proportion.
double blurAtDensity(double blur, double density) {
    // For blur 1 at density 1.5 the variance is 2.25, which gives two whole passes and a part of
    // sqrt(0.25), so 2.5. Plain multiplication would give 1.5, too weak a blur.
    const double whole = std::floor(blur);
    const double part = blur - whole;
    const double variance = (whole + part * part) * density * density;
    const double passes = std::floor(variance);
    return passes + std::sqrt(variance - passes);
}

} // namespace

namespace GlimUtils {

namespace {

struct Density {
    double ScreenPixelDensity = 1;
};

} // namespace

// Refers to the field of one shared object, so every conversion reads the value last set, and 1
// until then.
double& ScreenPixelDensity = anchored<Density>().ScreenPixelDensity;

void refitDensity() {
    GlimTextureAtlas::rescaleAll();
    GlimFont::refitAll();
}

Ref<GlimTexture> getScreenShotTexture(double blur, double scale) {
    const Ref<GlimStage> stage = GlimStage::current();
    const Rect viewport = stage->viewport();
    const double density = viewport.height / GlimStage::VIRTUAL_HEIGHT;
    // Sides round up, so a viewport 1025 pixels wide at scale 2 gives a texture 513 wide.
    const auto source =
        make<RenderTextureSource>(ceilToInt(viewport.width / scale), ceilToInt(viewport.height / scale), density);
    const auto texture = GlimTexture::fromAtlas(make<GlimTextureAtlas>(source));
    const double texels = blurAtDensity(blur, density);
    // The stage is drawn only if the atlas could be bound; otherwise the texture is returned
    // without that drawing.
    if (texture->atlas()->bind(stage.get())) BlurFilter(texels, texels).render(*stage, viewport, *source);
    return texture;
}

void setObjectColor(const Ref<GlimElement>& element, double redMultiplier, double greenMultiplier,
                    double blueMultiplier, double redOffset, double greenOffset, double blueOffset) {
    // The alpha of 1 only fills the slot: each leaf's own alpha replaces it before the transform
    // is used.
    ColorTransform colors{redMultiplier, greenMultiplier, blueMultiplier, 1, redOffset, greenOffset, blueOffset};
    forEachLeaf(element, [&colors](GlimElement& leaf) {
        colors.alphaMultiplier = leaf.alpha();
        leaf.setColorTransform(colors);
    });
}

void applyMask(const Ref<GlimElement>& element, const Ref<GlimImage>& mask) {
    forEachLeaf(element, [&mask](GlimElement& leaf) {
        auto* image = dynamic_cast<GlimImage*>(&leaf);
        // The mask may itself lie in the tree, and must not become its own mask.
        if (image && mask != image) image->setMask(mask);
    });
}

void disposeAtlases(const Ref<GlimElement>& element) {
    forEachLeaf(element, [](GlimElement& leaf) {
        const auto* image = dynamic_cast<GlimImage*>(&leaf);
        // Images that share an atlas each call dispose on it, so it has to bear repeated calls.
        if (image && image->texture()) image->texture()->atlas()->dispose();
    });
}

Rect getAssetDimensions(const Ref<GlimElement>& element) {
    // Starting from the identity puts the root's own transform into the extent, which is why the
    // result is in its parent's space.
    const Rect extent = pictureExtent(element, {});
    return {0, 0, extent.width, extent.height};
}

bool isInDisplayTree(const Ref<GlimElement>& root, const Ref<GlimElement>& element) {
    // The walk starts at the element itself, so a root counts as inside its own tree. A null
    // element gives false.
    for (const GlimElement* ancestor = element.get(); ancestor; ancestor = ancestor->parent()) {
        if (root == ancestor) return true;
    }
    return false;
}

void copyTransformsFromDisplayObject(const Ref<clips::DisplayObject>& object, const Ref<GlimElement>& element,
                                     bool clean, bool applyDensity) {
    const double density = applyDensity ? ScreenPixelDensity : 1;
    // Without `clean`, positions and rotations add up while scales multiply; the neutral values
    // are therefore 0 for the first two and 1 for the scales.
    element->setPosition(object->position() + (clean ? Point{} : element->position()));
    element->setRotation(object->rotation() + (clean ? 0 : element->rotation()));
    // An object scaled to 2 by a density of 2 gives the element a scale of 1, since its texture
    // already accounts for the density.
    element->setScaleX(object->scaleX() / density * (clean ? 1 : element->scaleX()));
    element->setScaleY(object->scaleY() / density * (clean ? 1 : element->scaleY()));
}

uint32_t getNextPowerOfTwo(uint32_t number) {
    // std::bit_ceil is undefined when the result does not fit, so larger numbers are held at 2^31.
    // 5 gives 8, 8 stays 8, and 0 gives 1.
    return std::bit_ceil(std::min(number, 1U << 31));
}

double getCleanScaleFactor(double scale) {
    // Above a half the factor is the next whole number, so 0.6 gives 1 and 1.2 gives 2.
    if (scale > 0.5) return std::ceil(scale);
    for (const double factor : {0.5, 0.25, 0.125, 0.0625}) {
        // Picks the power of two at or just above the scale: 0.3 exceeds 0.25 and gives 0.5, while
        // exactly 0.25 falls through to 0.25.
        if (scale > factor / 2) return factor;
    }
    return 0.015625;
}

} // namespace GlimUtils
