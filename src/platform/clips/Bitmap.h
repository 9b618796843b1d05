// Pixels in main memory: what clips are rasterised into, and what textures are uploaded from.
#pragma once

#include "base/Bytes.h"
#include "base/ColorTransform.h"
#include "base/Geometry.h"
#include "base/Ref.h"

#include <optional>
#include <string>
#include <utility>

namespace clips {

class DisplayObject;

// Colours that are passed in and out are straight 0xAARRGGBB; the stored pixels are premultiplied.
class Bitmap : public RefCounted {
public:
    // A side below 1 becomes 1. A bitmap that is not transparent ignores the alpha of every colour.
    Bitmap(int width, int height, bool transparent = true, uint32_t fillColor = 0);

    // From a PNG or JPEG file's contents; empty when they are neither. Below a scale of 1 the bitmap is that much
    // smaller than the file, its sides rounded up: a JPEG is then decoded at about that size to begin with, in a
    // fraction of the time and memory that its whole size takes.
    // A JPEG that the decoder finds damaged anywhere, though it could fill in what it lost, gives none, and so does a
    // file that fails `MediaFiles::pictureProblem`, which is asked first.
    static Ref<Bitmap> decode(ByteView file, double scale = 1);
    // The width and height that a PNG or JPEG file gives in its header, without decoding it.
    static std::optional<std::pair<int, int>> fileSize(ByteView file);
    // From premultiplied R, G, B, A bytes, top row first.
    static Ref<Bitmap> fromRgba(int width, int height, ByteView rgba);

    // While off, `draw` and `copyPixels` paint nothing, and every size stays as it would be: for runs that nobody
    // watches.
    static void setRasterising(bool enabled);
    static bool isRasterising();

    int width() const { return _width; }
    int height() const { return _height; }
    Rect rect() const { return {0, 0, static_cast<double>(_width), static_cast<double>(_height)}; }
    bool transparent() const { return _transparent; }

    // Draws an object, visible or not, with its filters, its mask and all below it. `matrix` and `colors` stand in
    // for the object's own placement and colour transform.
    void draw(const DisplayObject& object, const Matrix& matrix = {}, const ColorTransform& colors = {},
              std::optional<Rect> clip = {});
    void draw(const Bitmap& source, const Matrix& matrix = {}, const ColorTransform& colors = {},
              std::optional<Rect> clip = {});
    // Replaces the pixels at `to`, or with `mergeAlpha` blends over them.
    void copyPixels(const Bitmap& source, const Rect& area, Point to, bool mergeAlpha = false);
    // Replaces the pixels.
    void fillRect(const Rect& area, uint32_t color);
    void clear() { fillRect(rect(), 0); }

    // 0 outside the bitmap.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t color);
    // The smallest rectangle around all pixels whose alpha is not 0.
    Rect opaqueBounds() const;

    Ref<Bitmap> clone() const;
    // Frees the pixels and keeps the size; the bitmap then reads as cleared.
    void dispose();

    // Premultiplied R, G, B, A bytes, top row first: what the GPU takes.
    Bytes toRgba() const;
    Bytes encodePng() const;
    // Halved colour, as photographs and scenery take it; full colour keeps the edges of type and outlines as sharp as
    // a PNG's, in a larger file.
    enum class Colour { Halved, Full };
    Bytes encodeJpeg(int quality = 80, Colour colour = Colour::Halved) const;

    // Premultiplied 0xAARRGGBB, row after row with no padding.
    std::span<uint32_t> pixels();
    std::span<const uint32_t> pixels() const;

private:
    uint32_t stored(uint32_t color) const;

    int _width;
    int _height;
    bool _transparent;
    // Until the pixels are first needed, they all have this value and take no memory.
    uint32_t _blank;
    mutable std::vector<uint32_t> _pixels;
    // Where drawing was skipped.
    Rect _skipped;
};

} // namespace clips
