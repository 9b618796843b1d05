// The five layers that a creature may live on, from back to front.
#pragma once

enum class MapLayer {
    Underwater,
    Bottom,
    // The occluders' own, and the last one beneath the pins.
    Mid,
    Top,
    // Fixed to the screen.
    StationaryTop,
};
