// Builds courses and their holes from the records of a course file.
#include "base/Json.h"
#include "base/Numbers.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/courses/MapDescriptor.h"
#include "zeph/console/Console.h"

#include <algorithm>
#include <fmt/format.h>

namespace CoursePack {

namespace {

// Parses a course file and builds each course with its holes. Map positions are loaded first,
// because the map sizes and the holes' pins are both asked of MapDescriptor. A hole that fails is
// logged and left out, whereas an exception from a course ends the run, with the courses before it
// already registered. buildAllCoursesOrSayWhy turns such exceptions into text, and buildAllCourses
// logs that text and reports success or failure.
constexpr char MAP_POSITIONS[] = "holes/map_positions.json";
// Far more than any course has. A downloaded file that claims more is damaged, and would take hours to build.
constexpr int MOST_HOLES = 1000;

void buildMapPositions() {
    // A file that cannot be read or parsed becomes an empty value, which fails the array test
    // below. That is logged, and the courses are built all the same.
    const Value file = Json::parse(GameAssets::readPackagedText(MAP_POSITIONS).value_or("")).value_or(Value());
    if (!file["maps"].isArray() || !std::ranges::all_of(file["maps"].items(), MapDescriptor::buildFromJSON))
        Console::error(std::string("invalid map positions JSON ") + MAP_POSITIONS);
}

bool isSkipped(const Value& record) {
    const int id = record["id"].asInt();
    // Holds back only progression courses: with a maximum of 50, course 51 is skipped, but an id
    // above LAST_PROGRESSION_ID passes.
    const bool unreleased = id > GameSettings::MaxAvailableCourse && id <= MapCourses::LAST_PROGRESSION_ID;
    // A missing numHoles is read as 1 here, so only an explicit 0 skips the course.
    return !record.isSet() || record["numHoles"].asNumber(1) == 0 || unreleased;
}

void buildHole(const CourseDescriptor& course, int id, int number) {
    const Point pin = MapDescriptor::getHolePositionForTypeAndHoleNumber(course.mapType(), number);
    // Caught for each hole, so that one bad hole does not cost the course its others.
    try {
        HoleDescriptor::buildFromJSON(course.id(),
                                      Value::Object{{"id", id}, {"number", number}, {"x", pin.x}, {"y", pin.y}});
    } catch (const std::exception& error) {
        Console::error("Error loading course data. ", error);
    }
}

} // namespace

bool buildAllCourses(std::string_view json, std::string_view source) {
    const std::optional<std::string> problem = buildAllCoursesOrSayWhy(json);
    if (problem) Console::error("invalid course JSON " + std::string(source), std::runtime_error(*problem));
    return !problem;
}

std::optional<std::string> buildAllCoursesOrSayWhy(std::string_view json) {
    try {
        const Value file = Json::parseOrThrow(json);
        // Valid JSON without any member still counts as a failure.
        if (file.members().empty()) return "the file has no courses";
        buildAllCoursesFromJSON(file);
        return std::nullopt;
    } catch (const std::exception& error) {
        // The text is copied into the returned string before the exception that owns it is gone.
        return error.what();
    }
}

void buildAllCoursesFromJSON(const Value& file) {
    buildMapPositions();
    for (const auto& [key, record] : file.members()) buildCourseFromJSON(record);
}

Ref<CourseDescriptor> buildCourseFromJSON(const Value& record) {
    if (isSkipped(record)) return nullptr;
    const int holes = record["numHoles"].asInt();
    // Thrown before the course is built and registered; 1000 holes still pass, 1001 do not.
    if (holes > MOST_HOLES) throw std::runtime_error(fmt::format("a course has {} holes", holes));
    const auto course = CourseDescriptor::buildFromJSON(record);
    // Ids run on from the first and numbers start at 1: firstHoleID 101 with 3 holes gives ids 101
    // to 103 as numbers 1 to 3. A plain sum could overflow for a huge first id, which is undefined
    // for signed integers.
    for (int index = 0; index < holes; ++index)
        buildHole(*course, wrappingAdd(record["firstHoleID"].asInt(), index), index + 1);
    return course;
}

} // namespace CoursePack
