// Where the pins and the course sign stand on the map of each map type.
#include "pelmo/model/courses/MapDescriptor.h"

#include "base/Immortal.h"
#include "base/Value.h"
#include "pelmo/core/TolvanePelmo.h"

#include <algorithm>
#include <iterator>

namespace {

using Descriptors = std::map<std::string, MapDescriptor, std::less<>>;

Point readPoint(const Value& point) {
    return {point["x"].asNumber(), point["y"].asNumber()};
}

MapDescriptor::Sign readSign(const Value& sign) {
    return {readPoint(sign), {sign["scaleX"].asNumber(1), sign["scaleY"].asNumber(1)}};
}

// Asks about the screen at each call, so one type can answer with either sign. An unknown type
// gets a default Sign: location (0, 0), scale (1, 1).
MapDescriptor::Sign signOf(std::string_view type) {
    const MapDescriptor* map = MapDescriptor::getMapDescriptorForType(type);
    if (!map) return {};
    return TolvanePelmo::isWideScreen() ? map->wideSign : map->sign;
}

} // namespace

// The shape is checked before anything is stored, so an entry that gives false leaves the registry
// as it was. The size is not read from the entry and stays at the default 1024 by 1460.
bool MapDescriptor::buildFromJSON(const Value& entry) {
    if (!entry["map_sign"].isObject() || !entry["map_sign_wide"].isObject() || !entry["holes"].isArray()) return false;

    MapDescriptor map;
    map.mapType = entry["course"].asString();
    map.backgroundURL = "textures/maps/Map_" + map.mapType + ".jpg";
    map.sign = readSign(entry["map_sign"]);
    map.wideSign = readSign(entry["map_sign_wide"]);
    // The order of the array is the numbering of the holes: the first pin belongs to hole 1.
    for (const Value& pin : entry["holes"].items()) map.pins.push_back(readPoint(pin));
    // try_emplace keeps the first descriptor of a type, so pointers handed out earlier still show
    // the same data. A repeated type still returns true.
    immortal<Descriptors>().try_emplace(map.mapType, map);
    return true;
}

const MapDescriptor* MapDescriptor::getMapDescriptorForType(std::string_view type) {
    const auto found = immortal<Descriptors>().find(type);
    return found == immortal<Descriptors>().end() ? nullptr : &found->second;
}

std::string MapDescriptor::getMenuBackgroundURLForType(std::string_view type) {
    const MapDescriptor* map = getMapDescriptorForType(type);
    return map ? map->backgroundURL : "";
}

// Takes the first picture that is wide enough, which is the narrowest only while SIDE_PICTURES
// stays sorted by rising width. 85 gives the picture of 85, 86 that of 300, and 900 falls back to
// that of 720.
const MapDescriptor::SidePicture& MapDescriptor::sidePictureFor(double across) {
    const auto found =
        std::ranges::find_if(SIDE_PICTURES, [&](const auto& picture) { return across <= picture.width; });
    return found == std::end(SIDE_PICTURES) ? SIDE_PICTURES[std::size(SIDE_PICTURES) - 1] : *found;
}

// The width must equal one in the table, as sidePictureFor returns it: 300 for "skeeters" gives
// "textures/maps/Sides_skeeters_middle.jpg", while 301 gives an empty text.
std::string MapDescriptor::getMapSidesURLForType(std::string_view type, int width) {
    const MapDescriptor* map = getMapDescriptorForType(type);
    if (!map) return "";
    const auto found = std::ranges::find(SIDE_PICTURES, width, &SidePicture::width);
    if (found == std::end(SIDE_PICTURES)) return "";
    return "textures/maps/Sides_" + map->mapType + found->ending + ".jpg";
}

Point MapDescriptor::getCourseMenuBackgroundSizeForType(std::string_view type) {
    const MapDescriptor* map = getMapDescriptorForType(type);
    return map ? map->mapSize : Point{0, 0};
}

Point MapDescriptor::getCourseMenuBannerLocationForType(std::string_view type) {
    return signOf(type).location;
}

Point MapDescriptor::getCourseMenuBannerScaleForType(std::string_view type) {
    return signOf(type).scale;
}

// With 18 pins, numbers 1 to 18 read pins[0] to pins[17]; 0 and 19 give (0, 0).
Point MapDescriptor::getHolePositionForTypeAndHoleNumber(std::string_view type, int number) {
    const MapDescriptor* map = getMapDescriptorForType(type);
    return map && number >= 1 && number <= std::ssize(map->pins) ? map->pins[number - 1] : Point{0, 0};
}
