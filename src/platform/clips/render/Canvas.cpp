/*
 * Walks a tree of display objects and paints it, each object's own content below its children.
 * draw picks one of two ways: straight onto the target when nothing special applies, or into a
 * bitmap of its own that is filtered, masked, tinted and then blended as a whole. Both ways come
 * back to draw for the children, multiplying the matrices on the way down.
 */
#include "platform/clips/render/Canvas.h"

#include "base/Numbers.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/render/FilterPasses.h"
#include "platform/clips/render/Pixels.h"

#include <cmath>

namespace clips {
namespace {

cairo_operator_t operatorOf(BlendMode mode) {
    switch (mode) {
    case BlendMode::Add: return CAIRO_OPERATOR_ADD;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    // Keeps what is already painted only as far as the layer is opaque; Erase does the reverse.
    case BlendMode::Alpha: return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
    default: return CAIRO_OPERATOR_OVER;
    }
}

// Cairo stops drawing for good once it is given a matrix that it cannot invert.
bool isDrawable(const Matrix& matrix) {
    constexpr double LEAST_AREA = 1e-9;
    return std::isfinite(matrix.determinant() + matrix.tx + matrix.ty) && std::abs(matrix.determinant()) > LEAST_AREA;
}

template <class Visit>
void forEachShownChild(const DisplayObject& object, Visit visit) {
    const auto* sprite = dynamic_cast<const Sprite*>(&object);
    if (!sprite) return;
    for (const auto& child : sprite->children()) {
        // A positive alpha offset can bring out a child even at alpha 0. Masks are left out below
        // because drawThroughLayer paints them as stencils.
        const bool clear = child->alpha() <= 0 && child->colorTransform().alphaOffset <= 0;
        if (child->visible() && !child->isMask() && !clear) visit(*child);
    }
}

} // namespace

Surface surfaceOver(const Bitmap& bitmap) {
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap.pixels().data()));
    const int stride = bitmap.width() * static_cast<int>(sizeof(uint32_t));
    return Surface(
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(), stride));
}

void setSourceColor(cairo_t* context, uint32_t color, double alpha) {
    cairo_set_source_rgba(context, (color >> 16 & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                          alpha);
}

Rect wholePixels(const Rect& rect) {
    if (rect.isEmpty()) return {};
    return Rect::fromEdges(std::floor(rect.left()), std::floor(rect.top()), std::ceil(rect.right()),
                           std::ceil(rect.bottom()));
}

Canvas::Canvas(Bitmap& target, const Rect& area)
    : _surface(surfaceOver(target))
    , _context(cairo_create(_surface.get()))
    , _area(wholePixels(area)) {
    cairo_rectangle(context(), _area.x, _area.y, _area.width, _area.height);
    cairo_clip(context());
}

Rect Canvas::paintedBounds(const DisplayObject& object, const Matrix& matrix) {
    if (!isDrawable(matrix)) return {};
    // The qualified call bypasses any override, so this covers the object by itself; its shown
    // children join one by one.
    Rect all = object.DisplayObject::boundsUnder(matrix);
    forEachShownChild(
        object, [&](const DisplayObject& child) { all = all.united(paintedBounds(child, matrix * child.matrix())); });
    if (all.isEmpty()) return {};
    // Smoothing spills up to a pixel over an edge that is turned.
    const double spill = matrix.b != 0 || matrix.c != 0 ? 1 : 0;
    const Point reach = filterReach(object.filters());
    return wholePixels(all.inflated(reach.x + spill, reach.y + spill));
}

void Canvas::draw(const DisplayObject& object, const Matrix& matrix, const ColorTransform& colors) {
    if (!isDrawable(matrix)) return;
    const bool plain = colors == ColorTransform() && object.filters().empty() && !object.mask() &&
                       object.blendMode() == BlendMode::Normal;
    plain ? drawPlainly(object, matrix) : drawThroughLayer(object, matrix, colors);
}

void Canvas::drawPlainly(const DisplayObject& object, const Matrix& matrix) {
    // Only the object's own content is skipped when it misses the area, as its children may still
    // lie inside.
    if (object.DisplayObject::boundsUnder(matrix).intersects(_area)) {
        cairo_save(context());
        setMatrix(matrix);
        object.paintContent(*this);
        cairo_restore(context());
    }
    forEachShownChild(
        object, [&](const DisplayObject& child) { draw(child, matrix * child.matrix(), child.colorTransform()); });
}

void Canvas::drawThroughLayer(const DisplayObject& object, const Matrix& matrix, const ColorTransform& colors) {
    const Point reach = filterReach(object.filters());
    // Content just outside the area can be blurred or shifted into it, so with a reach of 8 an
    // area from 0 to 100 takes in -8 to 108.
    const Rect area = paintedBounds(object, matrix).intersection(_area.inflated(reach.x, reach.y));
    if (area.isEmpty()) return;
    const Matrix toLayer = Matrix::translation(-area.x, -area.y) * matrix;

    Bitmap layer(toInt(area.width), toInt(area.height));
    // The temporary canvas ends with the statement, before the filters change the pixels. Calling
    // draw instead could send the object back here without end.
    Canvas(layer, layer.rect()).drawPlainly(object, toLayer);
    for (const Filter& filter : object.filters()) applyFilter(filter, layer.pixels(), layer.width());
    if (object.mask()) {
        Bitmap stencil(layer.width(), layer.height());
        const Matrix maskToLayer = toLayer * object.maskMatrix();
        // The mask's own tint, filters and blend mode play no part; those of its children do.
        if (isDrawable(maskToLayer)) Canvas(stencil, stencil.rect()).drawPlainly(*object.mask(), maskToLayer);
        // Coming after the filters, the mask also cuts off a glow that spills past it.
        Canvas(layer, layer.rect()).paintBitmap(stencil, {}, CAIRO_FILTER_NEAREST, CAIRO_OPERATOR_DEST_IN);
    }
    if (colors != ColorTransform()) Pixels::transform(layer.pixels(), colors);
    // The area lies on whole pixels, so nearest sampling copies the layer exactly.
    paintBitmap(layer, Matrix::translation(area.x, area.y), CAIRO_FILTER_NEAREST, operatorOf(object.blendMode()));
}

void Canvas::paintBitmap(const Bitmap& bitmap, const Matrix& matrix, cairo_filter_t filter, cairo_operator_t blend) {
    const Matrix former = _matrix;
    cairo_save(context());
    setMatrix(matrix);
    cairo_set_source_surface(context(), surfaceOver(bitmap).get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context()), filter);
    // An enlarged picture keeps solid edges.
    cairo_pattern_set_extend(cairo_get_source(context()), CAIRO_EXTEND_PAD);
    cairo_set_operator(context(), blend);
    cairo_rectangle(context(), 0, 0, bitmap.width(), bitmap.height());
    // The clip holds in both the padding, which repeats the edge pixels endlessly, and DEST_IN,
    // which would otherwise clear the target all around.
    cairo_clip(context());
    cairo_paint(context());
    cairo_restore(context());
    // cairo_restore resets only the context; content that goes on painting must find its own
    // matrix here again.
    _matrix = former;
}

void Canvas::setMatrix(const Matrix& matrix) {
    _matrix = matrix;
    const cairo_matrix_t converted{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
    cairo_set_matrix(context(), &converted);
}

} // namespace clips
