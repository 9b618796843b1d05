/*
 * Turns the points of a route into an animation with one placement for each frame. The points are
 * first flattened into a chain of short straight pieces with running distances, so that a body can
 * be moved by distance along the curve and not by spline parameter. For each frame the pace gives
 * the distance, the chain gives the place and heading, and the ends give the opacity. A frame
 * count for a wanted speed can be worked out first and then passed in when the body is carried.
 */
#include "pelmo/map/creatures/Route.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr int STEPS_PER_SPAN = 16;
// Frames from invisible to fully visible, or back.
constexpr double FADE_FRAMES = 10;
// The heading is that of a chord this long to either side, in units.
constexpr double HEADING_REACH = 8;
// Of the slope's sine, in radians.
constexpr double SIDE_TILT = 0.45;
// A body seen from the side narrows as it turns round, once its heading is steeper than this cosine.
constexpr double TURNING_BELOW = 0.3;

// A Catmull-Rom spline, flattened so that it can be walked by distance.
class Curve {
public:
    // With fewer than two points both lists stay empty and the length is 0. Callers must check the
    // length before asking for a place.
    explicit Curve(const Route& route)
        : _closed(route.ends == RouteEnds::Loop) {
        const int count = static_cast<int>(route.points.size());
        if (count < 2) return;
        // The spline needs a neighbour beyond each end of a span. A closed curve wraps round, so
        // with 5 points index -1 becomes 4. An open one repeats its end point.
        const auto point = [&](int index) {
            return route.points[_closed ? (index + count) % count : std::clamp(index, 0, count - 1)];
        };
        append(point(0));
        // A closed curve has one more span, from the last point back to the first: 4 points give 4
        // spans closed and 3 open.
        for (int span = 0; span < (_closed ? count : count - 1); ++span) {
            const Point a = point(span - 1), b = point(span), c = point(span + 1), d = point(span + 2);
            // Step 0 is left out because it is the point the previous span ended on. At the last
            // step t is 1 and the formula comes out at c exactly, so the curve passes through the
            // given points.
            for (int step = 1; step <= STEPS_PER_SPAN; ++step) {
                const double t = static_cast<double>(step) / STEPS_PER_SPAN;
                append(b + ((c - a) + ((a * 2 - b * 5 + c * 4 - d) + ((b - c) * 3 + d - a) * t) * t) * (t / 2));
            }
        }
    }

    double length() const { return _distances.empty() ? 0 : _distances.back(); }

    // The length must be above 0. Headings are measured a little beyond the ends, so the distance
    // may lie outside the curve: on a closed curve of length 100, -8 becomes 92, and on an open
    // one it becomes 0.
    Point at(double distance) const {
        distance = _closed ? std::fmod(distance + length(), length()) : std::clamp(distance, 0.0, length());
        // The search starts at the second entry so that there is a previous one even for distance
        // 0. With distances 0, 10, 30 and a distance of 15, next is 2, and the place is a quarter
        // of the way along that piece.
        const auto next = std::lower_bound(_distances.begin() + 1, _distances.end(), distance) - _distances.begin();
        const double step = _distances[next] - _distances[next - 1];
        // Coinciding points make a piece of length 0, which must not be divided by.
        return Point::lerp(_points[next - 1], _points[next], step > 0 ? (distance - _distances[next - 1]) / step : 0);
    }

private:
    void append(Point point) {
        // The distance is pushed before the point, while the back of the point list is still the
        // previous point.
        _distances.push_back(_points.empty() ? 0 : length() + Point::distance(_points.back(), point));
        _points.push_back(point);
    }

    bool _closed;
    std::vector<Point> _points;
    std::vector<double> _distances;
};

// Maps the share of time gone to the share of distance covered. Every pace gives 0 at 0 and 1 at
// 1. Halfway in time, SlowingDown has covered about 0.71 and SpeedingUp 0.375.
double progress(Pace pace, double time) {
    if (pace == Pace::SlowingDown) return time * (1.85 - 0.85 * time);
    if (pace == Pace::SpeedingUp) return time * (0.5 + 0.5 * time);
    return time;
}

Matrix turn(Facing facing, Point chord) {
    const double heading = std::atan2(chord.y, chord.x);
    if (facing == Facing::Fixed) return {};
    if (facing == Facing::Above) return Matrix::rotation(heading);
    // A cosine of 0.15 gives a width of 0.5, and one of 0.3 or more gives full width. Leftward
    // headings have a negative cosine, and the negative width mirrors the body.
    const double width = std::clamp(std::cos(heading) / TURNING_BELOW, -1.0, 1.0);
    // The tilt uses the sine and not the angle, so a body heading straight left stays level. It is
    // applied before the mirroring, so the mirror flips the tilt too and the body still leans
    // along its slope.
    return Matrix::scaling(width, 1) * Matrix::rotation(std::sin(heading) * SIDE_TILT);
}

// Frames count from 1. A fade in gives 0 on frame 1 and 1 from frame 11, and a fade out gives 0 on
// the last frame. When both apply the smaller wins, so a route of 11 frames peaks at 0.5 on frame
// 6. A loop stays at 1.
double opacity(RouteEnds ends, int frame, int frames) {
    double alpha = 1;
    if (ends == RouteEnds::FadeBoth || ends == RouteEnds::FadeIn) alpha = (frame - 1) / FADE_FRAMES;
    if (ends == RouteEnds::FadeBoth || ends == RouteEnds::FadeOut) {
        alpha = std::min(alpha, (frames - frame) / FADE_FRAMES);
    }
    return std::min(alpha, 1.0);
}

} // namespace

// Commas are treated as spaces, so they may stand anywhere between numbers. Reading stops at the
// first thing that is not a number, and a last x without a y is dropped: "0 0, 40" gives one
// point.
std::vector<Point> Route::parsePoints(std::string text) {
    std::ranges::replace(text, ',', ' ');
    std::istringstream numbers(text);
    std::vector<Point> parsed;
    for (Point point; numbers >> point.x >> point.y;) parsed.push_back(point);
    return parsed;
}

int Route::framesAt(double speed) const {
    // Rounding up gives even a very short curve one frame. The speed must be above 0, since it
    // divides.
    return toInt(std::ceil(Curve(*this).length() / speed / Animation::DEFAULT_FRAME_TIME));
}

Ref<Animation> Route::carry(const Ref<GlimElement>& body, int frames) const {
    const Curve curve(*this);
    // Zero length also covers points that all coincide. With no frames the loop is skipped, and
    // the curve is not asked for places it can't give.
    if (curve.length() == 0) frames = 0;

    // Frames are numbered from 1, so slot 0 stays empty.
    const auto placements = std::make_shared<AnimationFrames>(frames + 1);
    for (int frame = 1; frame <= frames; ++frame) {
        // The first frame is already one step along and the last is at the very end. In a loop
        // that end is the starting point, so the start is not shown twice when the animation
        // repeats.
        const double distance = curve.length() * progress(pace, static_cast<double>(frame) / frames);
        const Point place = curve.at(distance);
        const Point chord = curve.at(distance + HEADING_REACH) - curve.at(distance - HEADING_REACH);
        AnimationFrameInfo& placement = (*placements)[frame].emplace();
        // Sets just the matrix part of the placement; the opacity is a separate field, filled in
        // next.
        static_cast<Matrix&>(placement) = Matrix::translation(place.x, place.y) * turn(facing, chord);
        placement.alpha = opacity(ends, frame, frames);
    }

    const auto path = make<Animation>();
    const auto mover = make<AnimationElement>();
    mover->setGlimElement(path->addChild(body));
    mover->setFrames(placements);
    path->AddAnimationElement(mover);
    path->SetNumberOfFrames(frames);
    path->SetRepeating(ends == RouteEnds::Loop);
    path->Finalize();
    return path;
}
