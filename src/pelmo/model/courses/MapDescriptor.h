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
    // The country drawn to either side of a map, in pictures of three widths: each reaches from the map's edges as
    // far as a screen of one shape shows of it (16:9, 21:9, 32:9), and holds so many pixels to a unit. The two
    // narrower ones are as dense as a 16:9 screen of 768 lines draws them; the widest, which only the widest screens
    // show, is baked at half the map's density, as it lies out of the player's way.
    struct SidePicture {
        int width;
        double density;
        const char* ending;
    };
    static constexpr SidePicture SIDE_PICTURES[] = {{85, 1.2, "_near"}, {300, 1.2, "_middle"}, {720, 1, ""}};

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
    // The narrowest of the pictures beside the map that reaches `across` units from it (the widest, beyond that).
    static const SidePicture& sidePictureFor(double across);
    // Its right side, then its left one, each as wide as the picture of that width says.
    static std::string getMapSidesURLForType(std::string_view type, int width);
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
