/*
 * Hands out places in a rectangle from a list of free areas, which starts as the whole. place
 * takes a fitting area off the list, extends the used edges and passes the area to split, which
 * puts back at most two smaller ones. Areas are never joined again.
 */
#include "glimmet/convert/RectanglePacker.h"

#include <algorithm>

namespace {

// A leftover this narrow is not worth keeping.
constexpr double SLIVER = 2;

} // namespace

RectanglePacker::RectanglePacker(int width, int height, int padding)
    : _padding(padding)
    , _free{Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}} {}

std::optional<Point> RectanglePacker::place(double width, double height) {
    auto chosen = _free.end();
    for (auto area = _free.begin(); area != _free.end(); ++area) {
        if (width > area->width || height > area->height) continue;
        if (chosen == _free.end() || area->width < chosen->width || area->height < chosen->height) chosen = area;
    }
    if (chosen == _free.end()) return std::nullopt;

    const Rect area = *chosen;
    _free.erase(chosen);
    _used = {std::max(_used.x, area.x + width), std::max(_used.y, area.y + height)};
    // Padding counts here but not in the fit test, so a rectangle may touch the area's far edge;
    // the spare there is then not positive and leaves no piece.
    split(area, width + _padding, height + _padding);
    return area.topLeft();
}

void RectanglePacker::split(const Rect& area, double width, double height) {
    const double spareWidth = area.width - width;
    const double spareHeight = area.height - height;
    // For 60 x 20 in 100 x 100, cutting across leaves 100 x 80 below, and cutting down at best 60
    // x 80, so it cuts across.
    const bool cutAcross = std::max(spareWidth * height, area.width * spareHeight) >=
                           std::max(spareWidth * area.height, width * spareHeight);
    // Each piece ends a gap short of the other, so that filtering never picks up a neighbour's pixels.
    if (spareWidth > SLIVER)
        _free.push_back({area.x + width, area.y, spareWidth, cutAcross ? height - _padding : area.height});
    if (spareHeight > SLIVER)
        _free.push_back({area.x, area.y + height, cutAcross ? area.width : width - _padding, spareHeight});
}
