/*
 * Gets a texture's pixels by calling a stored function each time they are asked for. A builder
 * without arguments is wrapped into one that ignores them, so getBitmapData has a single path and
 * `_drawsAtAnyScale` remembers which kind was given.
 */
#include "glimmet/texture/CustomTextureSource.h"

#include "platform/clips/Bitmap.h"

CustomTextureSource::CustomTextureSource(Builder builder, int width, int height, bool transparent, double pixelDensity)
    : GlimTextureSource(width, height, transparent, pixelDensity)
    , _builder([builder = std::move(builder)](int, int, double) { return builder(); })
    , _drawsAtAnyScale(false) {}

CustomTextureSource::CustomTextureSource(SizedBuilder builder, int width, int height, double pixelDensity)
    : GlimTextureSource(width, height, true, pixelDensity)
    , _builder(std::move(builder))
    , _drawsAtAnyScale(true) {}

void CustomTextureSource::getBitmapData(const BitmapCallback& callback) {
    callback(fitBitmap(_builder(textureWidth(), textureHeight(), bitmapScaleFactor())));
}
