/*
 * Keeps a painted bitmap together with the scale it was painted at. Setting a painter paints at
 * once, and asking for the pixels first compares that scale with the current one, so that what is
 * delivered fits the present texture size.
 */
#include "glimmet/texture/RedrawnBitmapSource.h"

#include "platform/clips/Bitmap.h"

RedrawnBitmapSource::RedrawnBitmapSource(CustomTextureSource::SizedBuilder painter, int width, int height,
                                         double pixelDensity)
    : BitmapTextureSource(width, height, pixelDensity) {
    setPainter(std::move(painter));
}

void RedrawnBitmapSource::setPainter(CustomTextureSource::SizedBuilder painter) {
    _painter = std::move(painter);
    paint();
}

void RedrawnBitmapSource::getBitmapData(const BitmapCallback& callback) {
    // Equal inputs give the identical double, so an exact comparison does not repaint needlessly.
    if (bitmap() && bitmapScaleFactor() != _paintedScale) paint();
    BitmapTextureSource::getBitmapData(callback);
}

void RedrawnBitmapSource::paint() {
    if (!_painter) return;
    const double scale = bitmapScaleFactor();
    keep(fitBitmap(_painter(textureWidth(), textureHeight(), scale), Align::TopLeft, true));
    _paintedScale = scale;
    ++_draws;
}
