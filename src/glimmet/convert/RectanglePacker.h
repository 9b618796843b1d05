// Places rectangles in a larger one, cutting each free area so that the largest possible piece remains.
#pragma once

#include "base/Geometry.h"

#include <optional>
#include <vector>

class RectanglePacker {
public:
    RectanglePacker(int width, int height, int padding);

    // The top-left corner given to the rectangle; nothing when there is no room.
    std::optional<Point> place(double width, double height);
    // The rightmost and lowest edges so far.
    Point used() const { return _used; }

private:
    void split(const Rect& area, double width, double height);

    int _padding;
    std::vector<Rect> _free;
    Point _used;
};
