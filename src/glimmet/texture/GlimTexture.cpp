/*
 * Works on one region that belongs to an atlas entry, through a reference, so a change made here
 * shows in every handle on that entry. Geometry changes either go through the atlas's define or
 * mark its quads stale. The opaque area is read back from the GPU copy and kept in the region
 * under the content number it was found for. Bitmap copies take the other path: they ask the
 * source for its whole picture and cut the region out of it.
 */
#include "glimmet/texture/GlimTexture.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "glimmet/texture/GlimTextureBinding.h"
#include "glimmet/texture/OpaqueCore.h"
#include "platform/clips/Bitmap.h"

#include <cmath>

GlimTexture::GlimTexture(Ref<GlimTextureAtlas> atlas, TextureRegion& region)
    : _atlas(std::move(atlas))
    , _region(region) {}

Ref<GlimTexture> GlimTexture::fromAtlas(const Ref<GlimTextureAtlas>& atlas) {
    // A second call redefines "default" in place, and gives the same object while one is still
    // held.
    return atlas->addTexture("default", 0, 0, atlas->textureSource()->width(), atlas->textureSource()->height());
}

void GlimTexture::setReflect(bool reflect) {
    _region.Reflect = reflect;
    // The quad's width depends on Reflect, so a quad built before the change no longer fits.
    _atlas->_quadsStale = true;
}

void GlimTexture::setTextureDimensions(int x, int y, int width, int height, int offsetX, int offsetY) {
    _atlas->define(_region.Name, x, y, width, height, offsetX, offsetY);
}

Rect GlimTexture::opaqueCore() {
    const Ref<GlimTextureBinding>& binding = _atlas->binding();
    // Nothing is remembered on these early returns, so a later call looks again once the upload is
    // done.
    if (!binding || !binding->TextureUploaded || !binding->BaseTexture) return {};
    const platform::gpu::Texture& texture = *binding->BaseTexture;
    if (_region.Reflect || _region.Mirrored || texture.framebuffer() != 0 || !texture.isValid()) return {};
    if (_region.OpaqueCoreOf == texture.content()) return _region.OpaqueCore;
    // Noted before the search, so that an empty answer is kept too and the slow read back is not
    // repeated for the same content.
    _region.OpaqueCoreOf = texture.content();
    _region.OpaqueCore = {};
    // Only the texels wholly inside the region.
    const int left = static_cast<int>(std::ceil(_region.PixelX));
    const int top = static_cast<int>(std::ceil(_region.PixelY));
    // With PixelX 10.5 and PixelWidth 20, left is 11 and the far edge is 30, which leaves 19 whole
    // texels.
    const int width = static_cast<int>(std::floor(_region.PixelX + _region.PixelWidth)) - left;
    const int height = static_cast<int>(std::floor(_region.PixelY + _region.PixelHeight)) - top;
    if (width <= 0 || height <= 0 || width * height < OpaqueCore::LEAST_TEXELS) return {};
    const std::vector<uint32_t> pixels = platform::gpu::readTexturePixels(texture, left, top, width, height);
    Rect core = OpaqueCore::largest(pixels, width, height);
    // A filtered pixel within a texel of the core's edge also reads texels beyond it.
    core = core.inflated(-1, -1);
    // A core two texels wide has nothing left once a texel is taken from each side.
    if (core.width <= 0 || core.height <= 0) return {};
    const double across = _region.TextureWidth / _region.PixelWidth;
    const double down = _region.TextureHeight / _region.PixelHeight;
    // The core counts from the corner of the block that was read, in texels. With left and PixelX
    // both 10, core.x 4, OffsetX 3 and half a virtual unit to a texel, it starts at 3 + 4 * 0.5 =
    // 5.
    _region.OpaqueCore = {_region.OffsetX + (left + core.x - _region.PixelX) * across,
                          _region.OffsetY + (top + core.y - _region.PixelY) * down, core.width * across,
                          core.height * down};
    return _region.OpaqueCore;
}

Ref<clips::Bitmap> GlimTexture::getBitmapData(const Callback<Ref<clips::Bitmap>>& completion) {
    // The source gives its picture at the scale of now, which the region may not have been placed at yet.
    const double scale = _atlas->bitmapScaleFactor();
    const GlimTextureSource& source = *_atlas->textureSource();
    const Rect area{_region.SourceX * scale, _region.SourceY * scale,
                    _region.SourceWidth == 0 ? source.textureWidth() : _region.SourceWidth * scale,
                    _region.SourceHeight == 0 ? source.textureHeight() : _region.SourceHeight * scale};
    const auto bitmap = make<clips::Bitmap>(toInt(area.width), toInt(area.height), _atlas->sourceTransparent());
    // The lambda holds the atlas and the bitmap until the source answers. On failure the
    // completion still runs, with the bitmap as it was made, so it can't tell a failure from its
    // argument.
    _atlas->getBitmapData([atlas = _atlas, area, bitmap, done = completion.retained()](Ref<clips::Bitmap> whole) {
        if (whole) {
            bitmap->copyPixels(*whole, area, {}, true);
        } else {
            Log::debug("failed to get bitmap data " + atlas->toString());
        }
        done(bitmap);
    });
    return bitmap;
}

std::string GlimTexture::toString() const {
    return "GlimTexture " + _region.Name;
}
