/*
 * Shows a bitmap, or has empty bounds and paints nothing while there is none; setting another one
 * invalidates the object.
 */
#include "platform/clips/Picture.h"

#include "platform/clips/render/Canvas.h"

namespace clips {

Picture::Picture(Ref<Bitmap> bitmap)
    : _bitmap(std::move(bitmap)) {}

void Picture::setBitmap(Ref<Bitmap> bitmap) {
    _bitmap = std::move(bitmap);
    invalidate();
}

Rect Picture::contentBounds() const {
    return _bitmap ? _bitmap->rect() : Rect();
}

void Picture::paintContent(Canvas& canvas) const {
    if (_bitmap) canvas.paintBitmap(*_bitmap, canvas.matrix(), CAIRO_FILTER_GOOD);
}

} // namespace clips
