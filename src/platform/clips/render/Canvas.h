// Paints a tree of display objects into a bitmap, through Cairo.
#pragma once

#include "platform/clips/Bitmap.h"
#include "platform/clips/render/Owned.h"

#include <cairo.h>

namespace clips {

using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;

// Shares the bitmap's pixels, and must not outlive them.
Surface surfaceOver(const Bitmap& bitmap);
void setSourceColor(cairo_t* context, uint32_t color, double alpha = 1);
// Grown outwards to whole numbers.
Rect wholePixels(const Rect& rect);

class Canvas {
public:
    // Nothing is painted outside `area`.
    Canvas(Bitmap& target, const Rect& area);

    // The pixels that drawing the object could touch: what is visible, with its filters.
    static Rect paintedBounds(const DisplayObject& object, const Matrix& matrix);

    // `matrix` leads from the object's space to pixels.
    void draw(const DisplayObject& object, const Matrix& matrix, const ColorTransform& colors);

    // While an object paints its content: a context in its space, and the matrix from there to pixels.
    cairo_t* context() const { return _context.get(); }
    const Matrix& matrix() const { return _matrix; }
    // `matrix` leads from the bitmap's pixels to the canvas's.
    void paintBitmap(const Bitmap& bitmap, const Matrix& matrix, cairo_filter_t filter,
                     cairo_operator_t blend = CAIRO_OPERATOR_OVER);

private:
    void drawPlainly(const DisplayObject& object, const Matrix& matrix);
    void drawThroughLayer(const DisplayObject& object, const Matrix& matrix, const ColorTransform& colors);
    void setMatrix(const Matrix& matrix);

    Surface _surface;
    Owned<cairo_t, cairo_destroy> _context;
    Rect _area;
    Matrix _matrix;
};

} // namespace clips
