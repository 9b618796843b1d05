/*
 * Stacks two kinds of art in one leaf: the optional drawing below, and the figures that code adds
 * on top. Bounds and hits take in both.
 */
#include "platform/clips/Shape.h"

#include "platform/clips/render/Drawing.h"

namespace clips {

Shape::Shape(std::shared_ptr<const Drawing> drawing)
    : _drawing(std::move(drawing))
    , _graphics([this] { invalidate(); }) {}

Rect Shape::contentBounds() const {
    return _drawing ? _drawing->bounds().united(_graphics.bounds()) : _graphics.bounds();
}

void Shape::paintContent(Canvas& canvas) const {
    if (_drawing) _drawing->paint(canvas);
    _graphics.paint(canvas);
}

bool Shape::contentCovers(Point local) const {
    return _graphics.covers(local) || (_drawing && _drawing->covers(local));
}

} // namespace clips
