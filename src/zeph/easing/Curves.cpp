// Easing curves: from the elapsed fraction of a tween to its progress.
#include "zeph/easing/Curves.h"

#include <cmath>
#include <numbers>

using std::numbers::pi;

namespace {

// Joins an ease-in half to its mirror image at `joint`.
template <class EaseIn>
double split(double fraction, double joint, EaseIn easeIn) {
    // With a joint of 0 the second test avoids 0 / 0 at the start and leaves a pure ease-out. With
    // a joint of 1 this branch takes the fractions up to 1, which keeps the division by 1 - joint
    // below out of reach.
    if (fraction <= joint && joint > 0) return joint * easeIn(fraction / joint);
    // Power(0.5, 2) at 0.75: easeIn gets 0.5 and returns 0.25, so the result is 0.5 + 0.5 * 0.75 =
    // 0.875.
    return joint + (1 - joint) * (1 - easeIn(1 - (fraction - joint) / (1 - joint)));
}

} // namespace

double Linear::shape(double fraction, double easeIn, double easeOut) {
    // The distance covered is the speed times 1 less half of each ramp, and has to come to 1. Two
    // ramps of 0.25 give a speed of 4/3 and a progress of 1/6 where the first one ends. The ramps
    // must not overlap, so together they may be 1 at most.
    const double speed = 1 / (1 - easeIn / 2 - easeOut / 2);
    if (easeIn > 0 && fraction < easeIn) return speed * fraction * (fraction / easeIn) / 2;
    if (easeOut > 0 && fraction > 1 - easeOut) {
        const double braking = fraction - (1 - easeOut);
        return speed * (1 - easeIn / 2 - easeOut + braking * (2 - braking / easeOut) / 2);
    }
    return speed * (fraction - easeIn / 2);
}

double Power::shape(double fraction, double easeIn, double exponent) {
    return split(fraction, easeIn, [&](double x) { return std::pow(x, exponent); });
}

double Sine::shape(double fraction, double easeIn, double) {
    return split(fraction, easeIn, [](double x) { return 1 - std::cos(x * pi / 2); });
}

double Back::shape(double fraction, double easeIn, double overshoot) {
    // Written so that x = 1 gives exactly 1, and the eased-out curve starts exactly at 0.
    return split(fraction, easeIn, [&](double x) { return x * x * (x + overshoot * (x - 1)); });
}

double Wave::shape(double fraction, double, double) {
    return std::sin(pi * fraction);
}

double CubeWave::shape(double fraction, double, double) {
    // Peaks where the cube is 0.5, at a fraction of about 0.794.
    return std::sin(pi * fraction * fraction * fraction);
}

double Elastic::shape(double fraction, double, double) {
    return easeOut(fraction, 0, 1, 1);
}

double Elastic::easeOut(double time, double start, double change, double duration, double amplitude, double period) {
    if (time == 0) return start;
    const double fraction = time / duration;
    // The sine has not quite died out by then: with the default period the formula would end near
    // 1.0005, so the end value is returned outright.
    if (fraction == 1) return start + change;
    if (period == 0) period = 0.3 * duration;

    double shift = period / 4;
    if (amplitude == 0 || amplitude < std::abs(change)) {
        amplitude = change;
    } else {
        // Shifts the sine to equal -change at time 0, so that the curve begins at `start`. The
        // branch above keeps the ratio within the range of asin.
        shift = period / (2 * pi) * std::asin(change / amplitude);
    }
    return amplitude * std::exp2(-10 * fraction) * std::sin((time - shift) * 2 * pi / period) + change + start;
}

double Bounce::shape(double fraction, double, double) {
    constexpr double SPAN = 2.75;
    // A parabola with its lowest point at middle / SPAN. Neighbours meet at 1: the second arc
    // begins 0.5 from its middle, and 0.25 + 0.75 is 1.
    const auto arc = [&](double middle, double lowest) {
        const double offset = fraction - middle / SPAN;
        return SPAN * SPAN * offset * offset + lowest;
    };
    if (fraction < 1 / SPAN) return arc(0, 0);
    if (fraction < 2 / SPAN) return arc(1.5, 0.75);
    if (fraction < 2.5 / SPAN) return arc(2.25, 0.9375);
    return arc(2.625, 0.984375);
}

double Bounce::easeOut(double time, double start, double change, double duration) {
    return change * shape(time / duration, 0, 0) + start;
}
