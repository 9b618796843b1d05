// An animation that carries a body along a smooth curve.
#pragma once

#include "pelmo/effects/animation/Animation.h"

// How a body, drawn heading right, follows the curve.
enum class Facing {
    // Seen from the side: mirrored on the way left, and tilted a little.
    Side,
    // Seen from above: turned.
    Above,
    Fixed,
};

enum class Pace { Even, SlowingDown, SpeedingUp };

// What happens at the two ends of the curve.
enum class RouteEnds {
    FadeBoth,
    FadeIn,
    FadeOut,
    // The curve closes, and the animation repeats.
    Loop,
};

struct Route {
    // The curve passes through each. Fewer than two make a route that shows nothing and ends at once.
    std::vector<Point> points;
    Facing facing = Facing::Side;
    RouteEnds ends = RouteEnds::FadeBoth;
    Pace pace = Pace::Even;

    // From a text such as "0 0, 40 12.5".
    static std::vector<Point> parsePoints(std::string text);
    // How long the route takes at a speed in units a second.
    int framesAt(double speed) const;
    // Paused, with the body as its child. Its Cleanup lets the body go without cleaning it up.
    Ref<Animation> carry(const Ref<GlimElement>& body, int frames) const;
};
