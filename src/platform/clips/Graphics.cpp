/*
 * Turns every figure into a list of points when it is drawn, so that bounds, hits and painting
 * share one outline. The drawing calls end in a common step that stores the figure and reports the
 * change. Figures paint in the order they were added, so later ones lie on top.
 */
#include "platform/clips/Graphics.h"

#include "platform/clips/render/Canvas.h"

#include <algorithm>
#include <numbers>

namespace clips {
namespace {

constexpr int STEPS_PER_CORNER = 16;

// Walks four quarter arcs, starting at the bottom right. For a 100 by 60 rectangle at the origin
// with radii of 10, the first arc runs from (100, 50) to (90, 60).
std::vector<Point> roundedOutline(const Rect& rect, double radiusX, double radiusY) {
    const Rect inner = rect.inflated(-radiusX, -radiusY);
    const Point centres[] = {
        inner.bottomRight(), {inner.left(), inner.bottom()}, inner.topLeft(), {inner.right(), inner.top()}};
    // A square corner needs one point; a round one gets 17, both ends included.
    const int steps = radiusX > 0 ? STEPS_PER_CORNER : 0;
    std::vector<Point> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= steps; ++step) {
            const Point unit = Point::polar(1, (corner + 1.0 * step / STEPS_PER_CORNER) * std::numbers::pi / 2);
            points.push_back(centres[corner] + Point{unit.x * radiusX, unit.y * radiusY});
        }
    }
    return points;
}

std::vector<Point> rectOutline(const Rect& rect, double cornerRadius) {
    // Half the shorter side is the limit, or the arcs would overlap: a 40 by 20 rectangle asked
    // for 15 gets 10.
    const double radius = std::max(0.0, std::min({cornerRadius, rect.width / 2, rect.height / 2}));
    return roundedOutline(rect, radius, radius);
}

// Counts the edges that cross the point's height to its right; an odd count means inside. The
// corners must not be empty. A level edge never straddles, so the division is never by zero.
bool encloses(const std::vector<Point>& corners, Point point) {
    bool inside = false;
    Point from = corners.back();
    for (const Point to : corners) {
        const bool straddles = (from.y > point.y) != (to.y > point.y);
        if (straddles && point.x < from.x + (point.y - from.y) / (to.y - from.y) * (to.x - from.x)) inside = !inside;
        from = to;
    }
    return inside;
}

} // namespace

Graphics::Graphics(std::function<void()> onChange)
    : _onChange(std::move(onChange)) {}

void Graphics::clear() {
    _figures.clear();
    _onChange();
}

void Graphics::fillRect(const Rect& rect, uint32_t color, double alpha, double cornerRadius) {
    fillPolygon(rectOutline(rect, cornerRadius), color, alpha);
}

void Graphics::strokeRect(const Rect& rect, double lineWidth, uint32_t color, double alpha, double cornerRadius) {
    // A width of 0 marks a fill, so such a line must not be stored.
    if (lineWidth > 0) add({rectOutline(rect, cornerRadius), color, alpha, lineWidth, true});
}

void Graphics::fillEllipse(const Rect& rect, uint32_t color, double alpha) {
    fillPolygon(roundedOutline(rect, rect.width / 2, rect.height / 2), color, alpha);
}

void Graphics::fillPolygon(std::vector<Point> corners, uint32_t color, double alpha) {
    add({std::move(corners), color, alpha, 0, true});
}

void Graphics::strokeLine(std::vector<Point> points, double lineWidth, uint32_t color, double alpha) {
    if (lineWidth > 0) add({std::move(points), color, alpha, lineWidth, false});
}

void Graphics::add(Figure figure) {
    // Bounds and the hit test both need at least one point.
    if (figure.points.empty()) return;
    _figures.push_back(std::move(figure));
    _onChange();
}

Rect Graphics::Figure::bounds() const {
    const auto [left, right] = std::ranges::minmax(points, {}, &Point::x);
    const auto [top, bottom] = std::ranges::minmax(points, {}, &Point::y);
    return Rect::fromEdges(left.x, top.y, right.x, bottom.y).inflated(lineWidth / 2, lineWidth / 2);
}

Rect Graphics::bounds() const {
    Rect all;
    for (const Figure& figure : _figures) all = all.united(figure.bounds());
    return all;
}

// Only fills take hits; a stroked outline or line does not.
bool Graphics::covers(Point point) const {
    return std::ranges::any_of(
        _figures, [point](const Figure& figure) { return figure.lineWidth == 0 && encloses(figure.points, point); });
}

void Graphics::paint(Canvas& canvas) const {
    cairo_t* context = canvas.context();
    for (const Figure& figure : _figures) {
        if (figure.alpha <= 0) continue;
        // Without a current point the first call acts as a move. Filling or stroking clears the
        // path, so figures do not join up.
        for (const Point point : figure.points) cairo_line_to(context, point.x, point.y);
        if (figure.closed) cairo_close_path(context);
        setSourceColor(context, figure.color, figure.alpha);
        cairo_set_line_width(context, figure.lineWidth);
        figure.lineWidth > 0 ? cairo_stroke(context) : cairo_fill(context);
    }
}

} // namespace clips
