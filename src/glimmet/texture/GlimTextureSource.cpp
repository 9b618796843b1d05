/*
 * Works out how many texels a source gets and fits bitmaps to that texture size. One scale, made
 * from the screen's density, the source's own density, its magnification and the GPU's side limit,
 * sizes the texture, the blank bitmaps and the fitted copies alike. It is computed afresh at each
 * call, so a new screen density counts at once, while a texture made earlier keeps its old size
 * until it is made again. An upload makes the texture first and then asks the subclass for the
 * pixels, which may arrive later.
 */
#include "glimmet/texture/GlimTextureSource.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/GlimUtils.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Picture.h"

#include <algorithm>

namespace {

// Keeps a product that should be whole from being rounded up by its last bit.
constexpr double ROUNDING_SLACK = 1e-9;

} // namespace

GlimTextureSource::GlimTextureSource(int width, int height, bool transparent, double pixelDensity, bool compressed)
    : _transparent(transparent)
    , _compressed(compressed)
    , _pixelDensity(pixelDensity > 0 ? pixelDensity : GlimUtils::ScreenPixelDensity)
    , _madeAtDensity(GlimUtils::ScreenPixelDensity) {
    resize(width, height);
}

void GlimTextureSource::resize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
}

double GlimTextureSource::densityScaleFactor() const {
    if (_compressed) return 1;
    // At a screen density of 2, a source of density 4 gets 0.5, or 1 when magnified twofold. The
    // cap of 1 holds because a picture has no finer pixels to give.
    const double own = std::min(1.0, GlimUtils::ScreenPixelDensity * _magnification / _pixelDensity);
    if (rescaling() != Rescaling::Any || _madeAtDensity <= 0) return own;
    // Never below what a picture of that density gets, as a launch on this screen would give it.
    const double grown =
        std::min(1.0, _madeAtDensity * _magnification / _pixelDensity) * GlimUtils::ScreenPixelDensity / _madeAtDensity;
    // For pixel density 2, made at screen density 1 and now on a screen of 3, own is capped at 1
    // and grown is 0.5 * 3 / 1 = 1.5. Made at 4 and moved to a screen of 2, grown is only 0.5 and
    // own keeps it at 1.
    return std::max(own, grown);
}

double GlimTextureSource::bitmapScaleFactor() const {
    const double scale = densityScaleFactor();
    const int limit = GlimTextureAtlas::LargestTextureSide;
    const int longer = std::max(_width, _height);
    // The size of the picture in virtual units stays; only its pixels are fewer.
    if (_compressed || longer * scale <= limit) return scale;
    // With a limit of 2048, a source of 4096 by 1024 at scale 1 gets 0.5 and so 2048 by 512. One
    // scale serves both sides, which keeps the proportions.
    return static_cast<double>(limit) / longer;
}

int GlimTextureSource::textureSide(int sourceSide, double scale) const {
    // 100 * 0.07 comes out a hair above 7 in a double, and without the slack its ceiling would be
    // 8.
    return GlimTextureAtlas::fitSide(ceilToInt(sourceSide * scale - ROUNDING_SLACK), _compressed);
}

void GlimTextureSource::upload(GlimTextureBinding& binding) {
    createTexture(binding);
    // The captured Ref keeps the binding alive until the pixels arrive; its texture may be gone by
    // then, hence the check.
    getBitmapData([target = Ref<GlimTextureBinding>(&binding)](Ref<clips::Bitmap> bitmap) {
        if (target->BaseTexture) target->uploadTexture(bitmap);
    });
}

void GlimTextureSource::createTexture(GlimTextureBinding& binding) const {
    binding.BaseTexture = make<platform::gpu::Texture>(std::max(1, textureWidth()), std::max(1, textureHeight()));
}

Ref<clips::Bitmap> GlimTextureSource::createBitmap() const {
    return make<clips::Bitmap>(textureWidth(), textureHeight(), _transparent);
}

Ref<clips::Bitmap> GlimTextureSource::fitBitmap(const Ref<clips::Bitmap>& bitmap, Align align, bool prescaled) const {
    if (!bitmap) return nullptr;
    if (textureWidth() == 0 || textureHeight() == 0) Log::debug("invalid texture size");
    // Hands back the same bitmap, not a copy, so a change to the result changes the argument too.
    if (bitmap->width() == textureWidth() && bitmap->height() == textureHeight()) return bitmap;

    const double scale = prescaled ? 1 : bitmapScaleFactor();
    // In the bitmap's own pixels.
    const double width = prescaled ? _width * bitmapScaleFactor() : _width;
    const double height = prescaled ? _height * bitmapScaleFactor() : _height;
    Point corner;
    if (align == Align::Center) corner = {(width - bitmap->width()) / 2.0, (height - bitmap->height()) / 2.0};
    const auto fitted = createBitmap();
    if (scale == 1) {
        fitted->copyPixels(*bitmap, bitmap->rect(), corner);
    } else {
        fitted->draw(*bitmap, Matrix::scaling(scale, scale) * Matrix::translation(corner.x, corner.y));
    }
    return fitted;
}

Ref<clips::Bitmap> GlimTextureSource::rasterise(clips::DisplayObject& object) const {
    if (const auto* picture = dynamic_cast<clips::Picture*>(&object)) return fitBitmap(picture->bitmap());
    // The bounds are taken after scaling, so the shift to the origin below is in texels.
    const Matrix scaling =
        Matrix::scaling(object.scaleX() * bitmapScaleFactor(), object.scaleY() * bitmapScaleFactor());
    const Rect area = scaling.transformBounds(object.bounds());
    const auto bitmap = createBitmap();
    bitmap->draw(object, Matrix::translation(-area.x, -area.y) * scaling);
    return bitmap;
}

std::string GlimTextureSource::sizeText() const {
    return std::to_string(_width) + "x" + std::to_string(_height);
}
