// Plain figures that code draws into a shape or a sprite.
#pragma once

#include "base/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace clips {

class Canvas;

// Colours are 0xRRGGBB. A figure of alpha 0 still has bounds and takes taps.
class Graphics {
public:
    explicit Graphics(std::function<void()> onChange);

    void clear();
    void fillRect(const Rect& rect, uint32_t color, double alpha = 1, double cornerRadius = 0);
    // The line is centred on the rectangle's edge.
    void strokeRect(const Rect& rect, double lineWidth, uint32_t color, double alpha = 1, double cornerRadius = 0);
    void fillEllipse(const Rect& rect, uint32_t color, double alpha = 1);
    void fillPolygon(std::vector<Point> corners, uint32_t color, double alpha = 1);
    void strokeLine(std::vector<Point> points, double lineWidth, uint32_t color, double alpha = 1);

    Rect bounds() const;
    bool covers(Point point) const;
    void paint(Canvas& canvas) const;

private:
    struct Figure {
        std::vector<Point> points;
        uint32_t color;
        double alpha;
        // 0 for a fill.
        double lineWidth;
        bool closed;

        Rect bounds() const;
    };

    void add(Figure figure);

    std::function<void()> _onChange;
    std::vector<Figure> _figures;
};

} // namespace clips
