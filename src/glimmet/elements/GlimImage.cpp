/*
 * Draws one texture as a plain quad or in slices, and works out when that quad hides what lies
 * beneath it. Here render settles alpha, stage and atlas state and draws the shadow, then
 * drawQuads skips what is off screen, reports how far the draw reaches and issues it. checkOpaque
 * records a texture whose pixels it has read, and isFoundOpaque compares that record with the
 * texture bound now, which paintsOver and hidesViewport build on. The shadow is a separate image
 * outside any child list, so the setters, setStage and render keep it in step.
 */
#include "glimmet/elements/GlimImage.h"

#include "base/Immortal.h"
#include "base/Log.h"
#include "glimmet/GlimStage.h"
#include "glimmet/TexturedDraw.h"
#include "glimmet/elements/ImageSlices.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

struct Counts {
    int numImagesRendered = 0;
    int numAlphaImages = 0;
};

} // namespace

int& GlimImage::numImagesRendered = anchored<Counts>().numImagesRendered;
int& GlimImage::numAlphaImages = anchored<Counts>().numAlphaImages;

namespace {

// Corner and size, so it runs from -1 to 1 on both axes.
constexpr Rect CLIP_SPACE{-1, -1, 2, 2};

// A scale that cannot be stretched to goes on to the element unchanged.
bool stretches(double scale) {
    return scale != 0 && std::isfinite(scale);
}

// One list for all images. The references are weak, so being listed keeps no image alive, and
// stale entries stay until checkOpaque or opaqueImages sweeps them out.
std::vector<WeakRef<GlimImage>>& opaque() {
    return immortal<std::vector<WeakRef<GlimImage>>>();
}

} // namespace

GlimImage::GlimImage(Ref<GlimTexture> texture, bool smoothing)
    : _texture(std::move(texture))
    , _smoothing(smoothing) {
    initImageSlices();
}

// Defined here because the header only declares ImageSlices, and its unique_ptr needs the complete
// type to delete it.
GlimImage::~GlimImage() = default;

void GlimImage::setTexture(Ref<GlimTexture> texture) {
    _texture = std::move(texture);
    // An image already on a stage needs its new atlas bound now. The qualified call runs this bind
    // even where a subclass overrides it.
    if (stage()) GlimImage::bind();
}

void GlimImage::initImageSlices() {
    if (_texture && _texture->atlas()->isSliced(_texture)) _slices = std::make_unique<ImageSlices>(*_texture);
}

Matrix GlimImage::getMaskTransform() const {
    const TextureRegion& region = _texture->region();
    // Applied from right to left: take off the trim offset, scale pixels to texture coordinates,
    // then move to the region's corner. With an OffsetX of 10, a TextureWidth of 100 and U from
    // 0.25 to 0.75, pixel 60 becomes 50, then 0.25, then 0.5.
    const Matrix localToTexture = Matrix::translation(region.MinU, region.MinV) *
                                  Matrix::scaling((region.MaxU - region.MinU) / region.TextureWidth,
                                                  (region.MaxV - region.MinV) / region.TextureHeight) *
                                  Matrix::translation(-region.OffsetX, -region.OffsetY);
    // Needs both a texture and a stage, as neither is tested here. A clip space point goes to the
    // stage, then to this image, then to the texture.
    return localToTexture * globalToLocalTransform() * stage()->inverseModelView();
}

Ref<GlimImage> GlimImage::addDropShadow(uint32_t color, double alpha, double distX, double distY, double scale) {
    _dropShadow = make<GlimImage>(_texture);
    _dropShadow->setRotation(rotation());
    _dropShadow->setPosition(position());
    _dropShadow->setScale(scaleX() * scale, scaleY() * scale);
    // Multiplying by 0 removes the picture's own colours and the added tint supplies the shadow's,
    // while the picture's alpha still gives the shape.
    _dropShadow->setTintMult(0);
    _dropShadow->setTintAdd(color);
    _dropShadow->setAlpha(alpha);
    // A smaller pivot offset moves the picture forward: with an offset of 50 and a distance of 5
    // the shadow gets 45 and appears 5 further along the image's x axis.
    _dropShadow->setOffsetX(offsetX() - distX);
    _dropShadow->setOffsetY(offsetY() - distY);
    _dropShadow->SourceBlend = BlendFactor::DestinationColor;
    _dropShadow->setStage(stage());
    return _dropShadow;
}

void GlimImage::center() {
    const Point size = pictureSize();
    setOffsetX(size.x / 2);
    setOffsetY(size.y / 2);
}

Rect GlimImage::getBounds(const Ref<GlimElement>& targetSpace) const {
    const Rect bounds = _texture ? _texture->getBounds() : Rect{};
    if (targetSpace == this) return bounds;
    // Without a target the identity is used, which leaves the bounds in global coordinates.
    const Matrix toTarget = targetSpace ? targetSpace->globalToLocalTransform() : Matrix{};
    return (toTarget * localToGlobalTransform()).transformBounds(bounds);
}

double GlimImage::scaleX() const {
    // While the element's own scale is 1, the slices hold the stretch, so their effective scale is
    // the one to report.
    return _slices && GlimElement::scaleX() == 1 ? _slices->columns.effectiveScale() : GlimElement::scaleX();
}

double GlimImage::scaleY() const {
    return _slices && GlimElement::scaleY() == 1 ? _slices->rows.effectiveScale() : GlimElement::scaleY();
}

void GlimImage::setScaleX(double scale) {
    if (_dropShadow) _dropShadow->setScaleX(scale);
    // The slices take up the stretch, and what they return becomes the element's scale. The shadow
    // is given the requested scale instead, as it may have slices of its own.
    GlimElement::setScaleX(_slices && stretches(scale) ? _slices->columns.stretch(scale) : scale);
}

void GlimImage::setScaleY(double scale) {
    if (_dropShadow) _dropShadow->setScaleY(scale);
    GlimElement::setScaleY(_slices && stretches(scale) ? _slices->rows.stretch(scale) : scale);
}

void GlimImage::setRotation(double degrees) {
    if (_dropShadow) _dropShadow->setRotation(degrees);
    GlimElement::setRotation(degrees);
}

void GlimImage::setOffsetX(double offset) {
    // Must run before the image's own offset changes, since the difference is taken from the old
    // value. When the image goes from 50 to 60, a shadow at 45 goes to 55 and keeps its distance.
    if (_dropShadow) _dropShadow->setOffsetX(_dropShadow->offsetX() + offset - offsetX());
    GlimElement::setOffsetX(offset);
}

void GlimImage::setOffsetY(double offset) {
    if (_dropShadow) _dropShadow->setOffsetY(_dropShadow->offsetY() + offset - offsetY());
    GlimElement::setOffsetY(offset);
}

void GlimImage::setStage(GlimStage* stage) {
    // No container holds the shadow, so it learns of its stage only from here and from
    // addDropShadow.
    if (_dropShadow) _dropShadow->setStage(stage);
    GlimElement::setStage(stage);
}

void GlimImage::bind() {
    // If the image's own atlas does not bind, those of the slices and the mask are not tried.
    if (!_texture || !_texture->atlas()->bind(stage())) return;
    if (_slices) _slices->atlas()->bind(stage());
    if (_mask && _mask->_texture) _mask->_texture->atlas()->bind(stage());
}

void GlimImage::render(const Matrix& modelView, double parentAlpha) {
    const double combinedAlpha = parentAlpha * alpha();
    if (combinedAlpha == 0) {
        // Counted before the texture is looked at, so an image without one counts here too.
        ++numAlphaImages;
        return;
    }
    if (!_texture || !stage()) return;
    const GlimTextureAtlas& atlas = *_texture->atlas();
    // An unbound atlas is only logged. It is the upload test below that stops the drawing.
    if (!atlas.isBound()) {
        Log::debug("attempt to render image with no binding texture: " + _texture->toString() +
                   " atlas: " + atlas.toString());
    }
    if (!atlas.isUploaded()) return;

    if (_dropShadow && !stage()->LowEndDevice) {
        // No setter passes the position on, so it is copied at each draw. The shadow is drawn
        // first to lie beneath, and its alpha multiplies the image's: 0.5 under an image at 0.5
        // gives 0.25.
        _dropShadow->setPosition(position());
        _dropShadow->render(modelView, combinedAlpha);
    }
    drawQuads(getTransform(modelView), combinedAlpha);
}

void GlimImage::drawQuads(const Matrix& transform, double combinedAlpha) {
    const Rect bounds = transform.transformBounds(_slices ? _slices->bounds() : _texture->getBounds());
    if (!bounds.intersects(CLIP_SPACE)) return;
    GlimTextureAtlas& atlas = *(_slices ? _slices->atlas() : _texture->atlas());
    const bool whole = paintsOver(transform, combinedAlpha, atlas);
    // Asked for only when the quad does not paint over its whole bounds. The draw then reports
    // either the opaque core or, failing that, just its bounds.
    const Rect core = whole ? Rect{} : coreHidden(transform, combinedAlpha);
    const auto reach =
        core.isEmpty() ? platform::gpu::DrawBounds(bounds, whole) : platform::gpu::DrawBounds(bounds, core);

    // Smoothing is dropped only for a plain, unmasked quad that falls on texels. Slices draw from
    // an atlas of their own, so the opaque finding is not applied to them.
    const TexturedDraw draw{_smoothing && (_slices || _mask || !TexturedDraw::fallsOnTexels(transform, *_texture)),
                            _mask.get(), SourceBlend, DestinationBlend, !_slices && isFoundOpaque(atlas)};
    GlimProgram* program = draw.begin(*this, atlas, combinedAlpha);
    if (!program) return;
    if (_slices) {
        _slices->draw(*program, transform);
    } else {
        program->setTransform(transform);
        atlas.binding()->draw(*_texture);
    }
    ++numImagesRendered;
}

bool GlimImage::checkOpaque() {
    // Cleared first, so that each early return below leaves the image as not found opaque.
    _opaqueTexture.reset();
    if (!_texture || !_texture->atlas()->isUploaded()) return false;
    const Ref<platform::gpu::Texture> texture = _texture->atlas()->binding()->BaseTexture;
    if (!texture || !texture->isValid() || texture->framebuffer() == 0) return false;
    // The texture becomes the render target for the reading, so the present target is kept and put
    // back before the pixels are judged.
    const Ref<platform::gpu::Texture> target = platform::gpu::renderTarget();
    platform::gpu::setRenderTarget(texture.get());
    const std::vector<uint32_t> pixels = platform::gpu::readPixels();
    platform::gpu::setRenderTarget(target.get());
    // Alpha is the top byte: 0xFF102030 passes, while 0xFE102030 makes the whole texture count as
    // not opaque.
    if (!std::ranges::all_of(pixels, [](uint32_t pixel) { return pixel >> 24 == 0xFF; })) return false;
    _opaqueTexture = texture;
    // Drops images that are gone and this image's earlier entry, so that it is listed once.
    std::erase_if(opaque(), [this](const WeakRef<GlimImage>& image) { return !image || image == this; });
    opaque().emplace_back(this);
    return true;
}

bool GlimImage::isFoundOpaque(GlimTextureAtlas& atlas) const {
    // Compares which texture is bound, not its pixels. Another texture in the binding ends the
    // finding, but new content in the same one counts only when checkOpaque runs again.
    return _opaqueTexture && atlas.isUploaded() && atlas.binding()->BaseTexture.get() == _opaqueTexture.get();
}

bool GlimImage::paintsOver(const Matrix& transform, double combinedAlpha, GlimTextureAtlas& atlas) const {
    // A turned quad does not fill its bounds, and anything that blends keeps some of what lies beneath.
    if (_slices || _mask || SourceBlend || DestinationBlend || combinedAlpha != 1) return false;
    // A quarter turn has nonzero b and c, so it is refused although it would fill its bounds.
    if (transform.b != 0 || transform.c != 0) return false;
    return !atlas.sourceTransparent() || isFoundOpaque(atlas);
}

Rect GlimImage::coreHidden(const Matrix& transform, double combinedAlpha) const {
    // As for painting over, but with the blend that the picture's own alpha asks for: where that is wholly opaque, what
    // lies beneath counts for nothing. Tints leave the alpha as it is.
    if (!platform::gpu::isRecording()) return {};
    if (_slices || _mask || SourceBlend || DestinationBlend || combinedAlpha != 1) return {};
    if (transform.b != 0 || transform.c != 0) return {};
    // The core is in the image's own coordinates and is carried to clip space, where drawQuads has
    // its bounds.
    const Rect core = _texture->opaqueCore();
    return core.isEmpty() ? Rect{} : transform.transformBounds(core);
}

bool GlimImage::hidesViewport() const {
    // Anything that would draw it otherwise than as one plain quad, or not at all, keeps what lies beneath.
    if (typeid(*this) != typeid(GlimImage) || !stage() || !visible() || !canRender() || alpha() != 1) return false;
    if (_mask || _dropShadow || _slices || SourceBlend || DestinationBlend || !_texture) return false;
    if (!isFoundOpaque(*_texture->atlas())) return false;
    // Any container above can hide, fade or clip the image, so the whole chain is tested.
    // Subclasses other than the stage are refused, since they may draw differently.
    for (const GlimElementContainer* container = parent(); container; container = container->parent()) {
        const bool plain = container == stage() || typeid(*container) == typeid(GlimElementContainer);
        if (!plain || !container->visible() || !container->canRender() || container->alpha() != 1 ||
            container->scissorRect()) {
            return false;
        }
    }
    const Matrix transform = localToGlobalTransform();
    if (transform.b != 0 || transform.c != 0) return false;
    const Rect bounds = transform.transformBounds(_texture->getBounds());
    const Rect& viewport = stage()->viewport();
    // In global coordinates the viewport starts at 0, 0. For one of 800 by 600, bounds from -10 to
    // 810 and -10 to 610 cover it, while a left edge at 1 does not.
    return bounds.x <= 0 && bounds.y <= 0 && bounds.right() >= viewport.width && bounds.bottom() >= viewport.height;
}

const std::vector<WeakRef<GlimImage>>& GlimImage::opaqueImages() {
    // Also drops images whose texture is gone or whose latest check failed. The result is the
    // shared list itself, so neither this nor checkOpaque may be called while looping over it.
    std::erase_if(opaque(), [](const WeakRef<GlimImage>& image) { return !image || !image->_opaqueTexture; });
    return opaque();
}

bool GlimImage::usesAtlas(const GlimTextureAtlas& atlas) const {
    return _texture && _texture->atlas() == &atlas;
}

Point GlimImage::pictureSize() const {
    return _texture ? Point{_texture->width(), _texture->height()} : Point{};
}

Ref<GlimElement> GlimImage::hitTest(double localX, double localY) {
    // Tests the rectangle alone, so transparent pixels inside it are hit as well.
    return _texture && _texture->getBounds().contains({localX, localY}) ? this : nullptr;
}
