#include "glimmet/texture/GlimTexture.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "glimmet/texture/GlimTextureAtlas.h"
#include "platform/clips/Bitmap.h"

GlimTexture::GlimTexture(Ref<GlimTextureAtlas> atlas, TextureRegion& region)
    : _atlas(std::move(atlas))
    , _region(region) {}

Ref<GlimTexture> GlimTexture::fromAtlas(const Ref<GlimTextureAtlas>& atlas) {
    return atlas->addTexture("default", 0, 0, atlas->textureSource()->width(), atlas->textureSource()->height());
}

void GlimTexture::setReflect(bool reflect) {
    _region.Reflect = reflect;
    _atlas->_quadsStale = true;
}

void GlimTexture::setTextureDimensions(int x, int y, int width, int height, int offsetX, int offsetY) {
    _atlas->define(_region.Name, x, y, width, height, offsetX, offsetY);
}

Ref<clips::Bitmap> GlimTexture::getBitmapData(const Callback<Ref<clips::Bitmap>>& completion) {
    const Rect area{_region.PixelX, _region.PixelY, _region.PixelWidth, _region.PixelHeight};
    const auto bitmap = make<clips::Bitmap>(toInt(area.width), toInt(area.height), _atlas->sourceTransparent());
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
