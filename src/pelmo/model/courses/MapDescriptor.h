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
    static Point getCourseMenuBackgroundSizeForType(std::string_view type);
    static Point getCourseMenuBannerLocationForType(std::string_view type);
    static Point getCourseMenuBannerScaleForType(std::string_view type);
    // Numbers start at 1.
    static Point getHolePositionForTypeAndHoleNumber(std::string_view type, int number);

    std::string mapType;
    Point mapSize{DEFAULT_HIGH_RES_MAP_WIDTH, DEFAULT_HIGH_RES_MAP_HEIGHT};
    std::string backgroundURL;
    std::vector<Point> pins;
    Sign sign;
    Sign wideSign;
};
