// Where the pins and the course sign stand on the map of each map type.
#pragma once

#include "base/Geometry.h"

#include <string>
#include <vector>

class Value;

struct MapDescriptor {
    static constexpr int DEFAULT_HIGH_RES_MAP_WIDTH = 1024;
    static constexpr int DEFAULT_HIGH_RES_MAP_HEIGHT = 1460;
    static constexpr char DEFAULT_TYPE[] = "skeeters";
    // The country drawn to either side of a map reaches this far from its edges, as far as a 32:9 screen shows, and
    // is baked at this many pixels to a unit: half the map's density, as it lies out of the player's way.
    static constexpr int SIDE_WIDTH = 720;
    // The strip of it next to the map, all that a screen of 16:9 or narrower shows, comes in a picture of its own.
    static constexpr int NEAR_SIDE_WIDTH = 128;
    static constexpr int SIDES_DENSITY = 1;

    struct Sign {
        Point location{0, 0};
        Point scale{1, 1};
    };

    // Registers an entry of the map-positions file, unless its type has one already. False for a faulty entry.
    static bool buildFromJSON(const Value& entry);
    // Null for a type without a map. A descriptor lasts as long as the process.
    static const MapDescriptor* getMapDescriptorForType(std::string_view type);

    // For a type without a map these give an empty text, (0, 0) and, as a scale, (1, 1).
    static std::string getMenuBackgroundURLForType(std::string_view type);
    // Its right side, then its left one, each SIDE_WIDTH or NEAR_SIDE_WIDTH across.
    static std::string getMapSidesURLForType(std::string_view type, int width);
    static Point getCourseMenuBackgroundSizeForType(std::string_view type);
    static Point getCourseMenuBannerLocationForType(std::string_view type);
    static Point getCourseMenuBannerScaleForType(std::string_view type);
    // Numbers start at 1.
    static Point getHolePositionForTypeAndHoleNumber(std::string_view type, int number);

    std::string mapType;
    Point mapSize{DEFAULT_HIGH_RES_MAP_WIDTH, DEFAULT_HIGH_RES_MAP_HEIGHT};
    std::string backgroundURL;
    std::string sidesURL;
    std::vector<Point> pins;
    Sign sign;
    Sign wideSign;
};
