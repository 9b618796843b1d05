/*
 * Holds pixels as premultiplied words and allocates them late: while `_pixels` is empty every
 * pixel reads as `_blank`, and the first call of `pixels()` fills the buffer from it. Drawing goes
 * through a Canvas over the bitmap. With rasterising off, drawing only widens `_skipped`, which
 * `opaqueBounds` counts as painted.
 */
#include "platform/clips/Bitmap.h"

#include "base/Immortal.h"
#include "base/Numbers.h"
#include "platform/clips/Picture.h"
#include "platform/clips/render/Canvas.h"
#include "platform/clips/render/Pixels.h"

#include <algorithm>

namespace clips {
namespace {

constexpr uint32_t OPAQUE = 0xFF000000;

struct Rasterising {
    bool enabled = true;
};

} // namespace

// With both sides at least 1 a filled buffer is never empty, so an empty `_pixels` can only mean
// one not yet allocated.
Bitmap::Bitmap(int width, int height, bool transparent, uint32_t fillColor)
    : _width(std::max(1, width))
    , _height(std::max(1, height))
    , _transparent(transparent)
    , _blank(stored(fillColor)) {}

Ref<Bitmap> Bitmap::fromRgba(int width, int height, ByteView rgba) {
    auto bitmap = make<Bitmap>(width, height);
    const auto pixels = bitmap->pixels();
    if (rgba.size() != pixels.size_bytes()) throw std::invalid_argument("the pixels do not match the bitmap's size");
    Pixels::fromRgba(rgba.data(), pixels);
    return bitmap;
}

void Bitmap::setRasterising(bool enabled) {
    immortal<Rasterising>().enabled = enabled;
}

bool Bitmap::isRasterising() {
    return immortal<Rasterising>().enabled;
}

void Bitmap::draw(const DisplayObject& object, const Matrix& matrix, const ColorTransform& colors,
                  std::optional<Rect> clip) {
    const Rect area = clip.value_or(rect()).intersection(rect());
    if (isRasterising()) return Canvas(*this, area).draw(object, matrix, colors);
    _skipped = _skipped.united(Canvas::paintedBounds(object, matrix).intersection(area));
}

// Drawing a bitmap into itself reads from a clone, so that no pixel is read after it was painted
// over.
void Bitmap::draw(const Bitmap& source, const Matrix& matrix, const ColorTransform& colors, std::optional<Rect> clip) {
    // A picture only reads its bitmap.
    const Ref<Bitmap> shown = &source == this ? clone() : const_cast<Bitmap*>(&source);
    draw(Picture(shown), matrix, colors, clip);
}

void Bitmap::copyPixels(const Bitmap& source, const Rect& area, Point to, bool mergeAlpha) {
    // The shift is in whole pixels, so that source and target pixels line up: an area at x 2 sent
    // to 5.4 moves by 3.
    const Point shift{roundHalfUp(to.x - area.x), roundHalfUp(to.y - area.y)};
    const Rect target = wholePixels(area.intersection(source.rect())).translated(shift);
    // Must come before the fill, which would clear source pixels where the two areas overlap.
    if (&source == this) return copyPixels(*clone(), area, to, mergeAlpha);
    if (!mergeAlpha && isRasterising()) fillRect(target, 0);
    draw(source, Matrix::translation(shift.x, shift.y), {}, target);
}

void Bitmap::fillRect(const Rect& area, uint32_t color) {
    const Rect inside = wholePixels(area).intersection(rect());
    if (inside == rect()) {
        // Covering everything frees the buffer instead of filling it, so spans taken from
        // `pixels()` earlier dangle. `dispose` resets `_blank`, so the colour is stored after it.
        dispose();
        _blank = stored(color);
        return;
    }
    for (int y = toInt(inside.top()); y < inside.bottom(); ++y) {
        Pixels::fill(pixels().subspan(static_cast<size_t>(y) * _width + toInt(inside.x), toInt(inside.width)),
                     stored(color));
    }
}

uint32_t Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return Pixels::straightened(_pixels.empty() ? _blank : _pixels[static_cast<size_t>(y) * _width + x]);
}

void Bitmap::setPixel(int x, int y, uint32_t color) {
    fillRect({static_cast<double>(x), static_cast<double>(y), 1, 1}, color);
}

Rect Bitmap::opaqueBounds() const {
    if (_pixels.empty()) return _blank & OPAQUE ? rect() : _skipped;
    return Pixels::opaqueBounds(pixels(), _width).united(_skipped);
}

Ref<Bitmap> Bitmap::clone() const {
    auto copy = make<Bitmap>(_width, _height, _transparent);
    copy->_blank = _blank;
    copy->_pixels = _pixels;
    copy->_skipped = _skipped;
    return copy;
}

void Bitmap::dispose() {
    // Assigning a new vector gives the memory back, where `clear()` would keep the capacity.
    _pixels = std::vector<uint32_t>();
    _blank = stored(0);
    _skipped = {};
}

Bytes Bitmap::toRgba() const {
    return Pixels::toRgba(pixels());
}

std::span<uint32_t> Bitmap::pixels() {
    std::as_const(*this).pixels();
    return _pixels;
}

std::span<const uint32_t> Bitmap::pixels() const {
    if (_pixels.empty()) _pixels = Pixels::filled(static_cast<size_t>(_width) * _height, _blank);
    return _pixels;
}

uint32_t Bitmap::stored(uint32_t color) const {
    // Alpha is forced before premultiplying: in an opaque bitmap 0x80FF0000 becomes 0xFFFF0000,
    // and its red stays whole.
    return Pixels::premultiplied(_transparent ? color : color | OPAQUE);
}

} // namespace clips
