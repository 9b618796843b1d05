// A texture source whose pixels are a bitmap in memory.
#include "glimmet/texture/BitmapTextureSource.h"

#include "glimmet/texture/GlimTextureBinding.h"
#include "platform/clips/Bitmap.h"

// The base class reads the size before the bitmap is moved into the member, as bases are
// initialised first.
BitmapTextureSource::BitmapTextureSource(Ref<clips::Bitmap> bitmap, double pixelDensity)
    : GlimTextureSource(bitmap->width(), bitmap->height(), bitmap->transparent(), pixelDensity)
    , _bitmap(std::move(bitmap)) {}

BitmapTextureSource::BitmapTextureSource(int width, int height, double pixelDensity)
    : GlimTextureSource(width, height, true, pixelDensity) {}

void BitmapTextureSource::setBitmap(Ref<clips::Bitmap> bitmap) {
    // The size must be read before the move, which leaves the parameter empty.
    resize(bitmap->width(), bitmap->height());
    _bitmap = std::move(bitmap);
}

void BitmapTextureSource::refresh(GlimTextureBinding& binding) {
    getBitmapData({&binding, &GlimTextureBinding::uploadTexture});
}

void BitmapTextureSource::getBitmapData(const BitmapCallback& callback) {
    // The callback runs even without a bitmap, and then receives an empty Ref. Fitting is done
    // anew at each call, so drawing done since the last one is included.
    callback(_bitmap ? fitBitmap(_bitmap) : nullptr);
}

std::string BitmapTextureSource::toString() const {
    return "BitmapTextureSource " + sizeText();
}
