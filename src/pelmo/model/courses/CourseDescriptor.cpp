// One course: its name, its looks and its holes.
#include "pelmo/model/courses/CourseDescriptor.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Value.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/courses/MapDescriptor.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks a text that is still to be translated.
constexpr std::string_view UNTRANSLATED = "XXX";

// Reads a course record, takes its map's size and banner from the map type, and registers the
// course with MapCourses. Holes arrive afterwards through addHole, which keeps them sorted by id
// and relies on that order to find the place of the next. A lookup by id goes through an index,
// and an id that is not found travels as -1 until getHoleByIndex turns it into an empty reference.
// The title is looked up at each call of name, so it is not fixed when the course is built.
std::string assetName(const std::string& folder, const Value& file) {
    return file.asBool() ? folder + file.asString() : "";
}

} // namespace

Ref<CourseDescriptor> CourseDescriptor::buildFromJSON(const Value& record) {
    // Checked before anything is made, so a record without a name leaves no texts and no
    // registered course behind.
    if (!record["name"].isSet()) throw std::runtime_error("a course has no name");

    auto course = make<CourseDescriptor>();
    course->_id = record["id"].asInt();
    course->_writtenName = record["name"].asString();
    course->_isTournament = record["tournament"].asBool();
    course->_refreshable = record["refreshable"].asBool();
    course->_background = assetName("textures/holes/", record["backgroundFile"]);
    course->_music = assetName("sounds/", record["soundFile"]);

    const Value& sortval = record["map"]["sortval"];
    // The id stands in when sortval is absent or not a number; NaN compares false with everything
    // and would upset any sorting by it.
    course->_sortVal = sortval.asBool() && !std::isnan(sortval.asNumber()) ? sortval.asNumber() : course->_id;

    // Refers to the course's own field, so the default type is stored as well as used for the
    // lookups below.
    const std::string& type = course->_mapType = record["mapType"].asString(MapDescriptor::DEFAULT_TYPE);
    const Point size = MapDescriptor::getCourseMenuBackgroundSizeForType(type);
    course->_mapWidth = toInt(size.x);
    course->_mapHeight = toInt(size.y);
    course->_mapBannerLocation = MapDescriptor::getCourseMenuBannerLocationForType(type);
    course->_mapBannerScale = MapDescriptor::getCourseMenuBannerScaleForType(type);

    // A record may bring its own texts for several languages. They go into the shared string
    // table, where name can find a translated title.
    for (const auto& [locale, texts] : record["strings"].members())
        for (const auto& [key, text] : texts.members()) LocalizedStrings::addString(locale, key, text.asString());

    MapCourses::addCourse(course);
    return course;
}

std::string CourseDescriptor::name() const {
    // The written name doubles as the key: "Old Mill" is looked up as OLD_MILL. An empty,
    // untranslated or unfilled result falls back to the written name.
    const std::string title = L.orKey(Text::replaceAll(Text::asciiUpper(_writtenName), " ", "_"));
    // A key whose words wait for a placeholder, such as "COURSE", is not the course's own name.
    const bool own =
        !title.empty() && !title.starts_with(UNTRANSLATED) && LocalizedStrings::unfilledPlaceholder(title).empty();
    return own ? title : _writtenName;
}

std::string CourseDescriptor::mapBackground() const {
    return MapDescriptor::getMenuBackgroundURLForType(_mapType);
}

std::string CourseDescriptor::mapSides(int width) const {
    return MapDescriptor::getMapSidesURLForType(_mapType, width);
}

Point CourseDescriptor::mapBackgroundSize() const {
    // One scale for both sides keeps the picture's proportions. A stage 1.5 times the default
    // width enlarges both by 1.5, while a narrower stage leaves the default size, as the scale
    // stays at 1 or more.
    const double scale = std::max(1.0, TolvanePelmo::StageWidth / MapDescriptor::DEFAULT_HIGH_RES_MAP_WIDTH);
    return {MapDescriptor::DEFAULT_HIGH_RES_MAP_WIDTH * scale, MapDescriptor::DEFAULT_HIGH_RES_MAP_HEIGHT * scale};
}

void CourseDescriptor::addHole(const Ref<HoleDescriptor>& hole) {
    // Finds the first hole whose id is not smaller. With ids 10, 20 and 30, adding 20 replaces the
    // second and adding 25 goes in before 30, so ids stay unique and ascending.
    const auto place = std::ranges::lower_bound(_holes, hole->id(), {}, [](const auto& held) { return held->id(); });
    if (place != _holes.end() && (*place)->id() == hole->id()) {
        *place = hole;
    } else {
        _holes.insert(place, hole);
    }
}

Ref<HoleDescriptor> CourseDescriptor::getHole(int holeid) const {
    return getHoleByIndex(getHoleIndexByID(holeid));
}

Ref<HoleDescriptor> CourseDescriptor::getHoleByIndex(int index) const {
    // The lower bound is needed for the -1 that getHoleIndexByID gives for an unknown id.
    return index >= 0 && index < std::ssize(_holes) ? _holes[index] : nullptr;
}

int CourseDescriptor::getHoleIndexByID(int holeid) const {
    for (int index = 0; index < std::ssize(_holes); ++index)
        if (_holes[index]->id() == holeid) return index;
    return -1;
}

int CourseDescriptor::getNumStars() const {
    return static_cast<int>(_holes.size()) * HoleDescriptor::NUM_STARS_PER_HOLE;
}
