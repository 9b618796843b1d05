// Points, rectangles and affine matrices. y grows downwards, so a positive angle turns clockwise.
#pragma once

struct Point {
    double x = 0;
    double y = 0;

    double length() const;
    static double distance(Point from, Point to);
    // `from` at 0, `to` at 1.
    static Point lerp(Point from, Point to, double fraction);
    static Point polar(double length, double radians);

    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr Point operator/(double divisor) const { return {x / divisor, y / divisor}; }
    constexpr Point& operator+=(Point other) { return *this = *this + other; }
    constexpr Point& operator-=(Point other) { return *this = *this - other; }
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static constexpr Rect fromEdges(double left, double top, double right, double bottom) {
        return {left, top, right - left, bottom - top};
    }

    constexpr double left() const { return x; }
    constexpr double top() const { return y; }
    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr Point topLeft() const { return {x, y}; }
    constexpr Point bottomRight() const { return {right(), bottom()}; }
    constexpr Point center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool isEmpty() const { return !(width > 0 && height > 0); }

    // The left and top edges are inside, the right and bottom ones are not.
    bool contains(Point point) const;
    bool intersects(const Rect& other) const;
    // All zero when the two do not overlap.
    Rect intersection(const Rect& other) const;
    // An empty rectangle adds nothing.
    Rect united(const Rect& other) const;
    // Grown by the amounts on each side.
    Rect inflated(double dx, double dy) const;
    Rect translated(Point offset) const;

    bool operator==(const Rect&) const = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static constexpr Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Matrix scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static Matrix rotation(double radians);

    // (outer * inner) applies inner first.
    constexpr Matrix operator*(const Matrix& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    constexpr Point transform(Point point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // The smallest upright rectangle around the transformed one.
    Rect transformBounds(const Rect& rect) const;

    constexpr double determinant() const { return a * d - b * c; }
    // A matrix that flattens the plane has no inverse, and gives one that maps everything to the origin.
    Matrix inverted() const;

    bool operator==(const Matrix&) const = default;
};
