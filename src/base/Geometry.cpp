// Points, rectangles and affine matrices.
#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

double Point::length() const {
    return std::hypot(x, y);
}

double Point::distance(Point from, Point to) {
    return (to - from).length();
}

Point Point::lerp(Point from, Point to, double fraction) {
    return from + (to - from) * fraction;
}

Point Point::polar(double length, double radians) {
    return {length * std::cos(radians), length * std::sin(radians)};
}

bool Rect::contains(Point point) const {
    return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isEmpty();
}

Rect Rect::intersection(const Rect& other) const {
    // Rectangles that lie apart give crossed edges: x spans 0..10 and 20..30 make left 20 and
    // right 10, a width of -10. isEmpty() catches that, and also the zero width of rectangles that
    // merely touch.
    const Rect overlap = fromEdges(std::max(x, other.x), std::max(y, other.y), std::min(right(), other.right()),
                                   std::min(bottom(), other.bottom()));
    return overlap.isEmpty() ? Rect() : overlap;
}

Rect Rect::united(const Rect& other) const {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return other;
    return fromEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                     std::max(bottom(), other.bottom()));
}

Rect Rect::inflated(double dx, double dy) const {
    // Negative amounts shrink the rectangle; shrinking past its middle gives a negative size,
    // which isEmpty() reports as empty.
    return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
}

Rect Rect::translated(Point offset) const {
    return {x + offset.x, y + offset.y, width, height};
}

Matrix Matrix::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

Rect Matrix::transformBounds(const Rect& rect) const {
    const Point corner = transform(rect.topLeft());
    // The images of the two sides as vectors, without the translation, which `corner` already
    // includes.
    const Point across{a * rect.width, b * rect.width};
    const Point down{c * rect.height, d * rect.height};
    // Sides that point left or up pull the corner along. A quarter turn of a 10 by 20 rectangle at
    // the origin gives across (0, 10) and down (-20, 0), so the bounds start at (-20, 0) and
    // measure 20 by 10.
    return {corner.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            corner.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
            std::abs(across.y) + std::abs(down.y)};
}

Matrix Matrix::inverted() const {
    const double area = determinant();
    if (area == 0) return scaling(0, 0);
    // The last two terms undo the translation in the inverse's own scale: with a = d = 2 and tx =
    // 10 the area is 4 and the new tx is -20 / 4 = -5, so x' = 2x + 10 becomes x = x' / 2 - 5.
    return {d / area, -b / area, -c / area, a / area, (c * ty - d * tx) / area, (b * tx - a * ty) / area};
}
