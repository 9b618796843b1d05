// Where a panel that drops in at the top of the screen stands beside the counters at its corners.
#include "pelmo/ui/notices/BetweenCounters.h"

#include "glimmet/elements/GlimElement.h"
#include "pelmo/core/ports/TopBar.h"

#include <algorithm>

namespace BetweenCounters {

Place place(const GlimElement& layer, double width, double middle) {
    const auto room = TopBar::port().roomBetweenCounters();
    if (!room || width <= 0) return {middle};
    const double left = layer.globalToLocal({room->first, 0}).x + GAP;
    const double right = layer.globalToLocal({room->second, 0}).x - GAP;
    const double scale = std::min(1.0, (right - left) / width);
    if (scale < LEAST_SCALE) return {middle};
    return {(left + right) / 2, scale};
}

} // namespace BetweenCounters
