// Where a panel that drops in at the top of the screen stands beside the counters at its corners.
#pragma once

class GlimElement;

namespace BetweenCounters {

// At least this much room is left between such a panel and the counters at either side.
inline constexpr double GAP = 12;
// A panel is made no smaller than this to fit; narrower room leaves it over the counters.
inline constexpr double LEAST_SCALE = 0.75;

struct Place {
    // The panel's middle, in its layer's units, and its scale.
    double middle;
    double scale = 1;
};

// For a panel `width` wide at scale 1 on `layer`, whose middle stands at `middle` where no counters show: the middle
// of the room between them where it fits there, smaller where it fits only so, and else where it was.
Place place(const GlimElement& layer, double width, double middle);

} // namespace BetweenCounters
