// The catalogue of every course and hole. Downloads replace its entries, so hold a Ref or an id.
#pragma once

#include "base/Ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CourseDescriptor;
class HoleDescriptor;
class Value;

namespace MapCourses {

inline constexpr int MAP_HOLES_PER_COURSE = 18;
// Tournaments and the daily challenge have course and hole ids above this one.
inline constexpr int LAST_PROGRESSION_ID = 99999;

// The last progression hole.
extern int& MaxHoleID;
// The highest id of a course that is not a tournament's; the daily course counts.
extern int& MaxCourseID;

// Builds the downloaded course file, or else the packaged one. Later calls do nothing.
void init();

// Empty when there is none.
Ref<CourseDescriptor> getCourseByID(int id);
Ref<HoleDescriptor> getHoleByID(int id);
Ref<CourseDescriptor> getCourseForHoleID(int id);
// That hole itself when it exists.
Ref<HoleDescriptor> getHighestReleasedHoleBefore(int holeID);

int getProgressionCourseCount();
// The map's courses in play order. A gap in the hole ids ends the list, and lowers MaxHoleID and MaxCourseID to it.
std::vector<Ref<CourseDescriptor>> getSortedCourses();

// Descriptors register themselves through these, replacing the entry of their id.
void addCourse(const Ref<CourseDescriptor>& course);
void addHole(const Ref<HoleDescriptor>& hole);

} // namespace MapCourses

// Builds courses and their holes into the catalogue.
namespace CoursePack {

// From the text of a course file. A fault is logged under the name of the source, ends the build and gives false.
bool buildAllCourses(std::string_view json, std::string_view source);
// The same, with the fault given back, not logged.
std::optional<std::string> buildAllCoursesOrSayWhy(std::string_view json);
// These two throw for a record without a name, or with more holes than any course has.
void buildAllCoursesFromJSON(const Value& file);
// Empty when the record is null, has 0 holes or is of a course that is not released yet.
Ref<CourseDescriptor> buildCourseFromJSON(const Value& record);

} // namespace CoursePack
