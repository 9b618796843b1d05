// Easing curves: from the elapsed fraction of a tween to its progress.
#pragma once

// A curve is a small value, so a tween keeps its own copy: `Power(1, 3)` may be passed as it stands.
// Progress may overshoot 1, dip below 0 or come back to 0.
class IEaser {
public:
    // A straight line.
    constexpr IEaser() = default;

    double ease(double fraction) const { return _shape ? _shape(fraction, _first, _second) : fraction; }

protected:
    using Shape = double (*)(double fraction, double first, double second);

    constexpr explicit IEaser(Shape shape, double first = 0, double second = 0)
        : _shape(shape)
        , _first(first)
        , _second(second) {}

private:
    Shape _shape = nullptr;
    double _first = 0;
    double _second = 0;
};

// Constant acceleration over the first fraction, constant speed, constant braking over the last.
struct Linear : IEaser {
    constexpr explicit Linear(double easeInFraction = 0, double easeOutFraction = 0)
        : IEaser(&shape, easeInFraction, easeOutFraction) {}
    static double shape(double fraction, double easeIn, double easeOut);
};

// The next three ease in for `easeInFraction` of the time and ease out for the rest.
struct Power : IEaser {
    constexpr explicit Power(double easeInFraction = 0.5, double exponent = 2)
        : IEaser(&shape, easeInFraction, exponent) {}
    static double shape(double fraction, double easeIn, double exponent);
};

struct Sine : IEaser {
    constexpr explicit Sine(double easeInFraction = 0.5)
        : IEaser(&shape, easeInFraction) {}
    static double shape(double fraction, double easeIn, double);
};

struct Back : IEaser {
    constexpr explicit Back(double easeInFraction = 0, double overshoot = 1.70158)
        : IEaser(&shape, easeInFraction, overshoot) {}
    static double shape(double fraction, double easeIn, double overshoot);
};

// A pulse to 1 and back, peaking half-way.
struct Wave : IEaser {
    constexpr Wave()
        : IEaser(&shape) {}
    static double shape(double fraction, double, double);
};

// A late, sharp pulse.
struct CubeWave : IEaser {
    constexpr CubeWave()
        : IEaser(&shape) {}
    static double shape(double fraction, double, double);
};

struct Elastic : IEaser {
    constexpr Elastic()
        : IEaser(&shape) {}
    static double shape(double fraction, double, double);
    static double easeOut(double time, double start, double change, double duration, double amplitude = 0,
                          double period = 0);
};

struct Bounce : IEaser {
    constexpr Bounce()
        : IEaser(&shape) {}
    static double shape(double fraction, double, double);
    static double easeOut(double time, double start, double change, double duration);
};
