// The catalogue of every course and hole.
#include "pelmo/model/courses/MapCourses.h"

#include "base/Immortal.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"

#include <algorithm>
#include <map>

namespace MapCourses {

namespace {

// Keeps courses and holes in two tables by id, along with the highest ids reached. init has
// CoursePack build a course file, and the descriptors enter themselves through addCourse and
// addHole. A course must be entered before its holes, or they are not attached to it.
// getSortedCourses puts the map in play order and may lower the highest ids as it does so.
struct Highest {
    int MaxHoleID = 1;
    int MaxCourseID = 1;
};

} // namespace

int& MaxHoleID = anchored<Highest>().MaxHoleID;
int& MaxCourseID = anchored<Highest>().MaxCourseID;

namespace {

constexpr const char* DOWNLOADED_COURSES = "courses.json";
constexpr const char* PACKAGED_COURSES = "holes/courses.json";

struct Catalogue {
    std::map<int, Ref<CourseDescriptor>> courses;
    std::map<int, Ref<HoleDescriptor>> holes;
    bool initialised = false;
};

Catalogue& catalogue() {
    return immortal<Catalogue>();
}

template <class Entry>
Ref<Entry> find(const std::map<int, Ref<Entry>>& table, int id) {
    const auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

std::vector<Ref<CourseDescriptor>> mapCourses() {
    std::vector<Ref<CourseDescriptor>> courses;
    for (const auto& [id, course] : catalogue().courses)
        if (course->hasMap() && !course->isTournament()) courses.push_back(course);
    return courses;
}

} // namespace

void init() {
    // The flag is set before the build, so a call made during it returns at once, and a failed
    // build is not tried again.
    if (std::exchange(catalogue().initialised, true)) return;

    // A downloaded file that does not build is set aside, and the packaged one builds in its place.
    if (const auto downloaded = GameAssets::readText(DOWNLOADED_COURSES)) {
        const std::optional<std::string> problem = CoursePack::buildAllCoursesOrSayWhy(*downloaded);
        if (!problem) return;
        GameAssets::setAsideCached(DOWNLOADED_COURSES, *problem);
    }
    CoursePack::buildAllCourses(GameAssets::readPackagedText(PACKAGED_COURSES).value_or(""), PACKAGED_COURSES);
}

Ref<CourseDescriptor> getCourseByID(int id) {
    return find(catalogue().courses, id);
}

Ref<HoleDescriptor> getHoleByID(int id) {
    return find(catalogue().holes, id);
}

Ref<CourseDescriptor> getCourseForHoleID(int id) {
    const auto hole = getHoleByID(id);
    return hole ? hole->course() : nullptr;
}

Ref<HoleDescriptor> getHighestReleasedHoleBefore(int holeID) {
    auto next = catalogue().holes.upper_bound(holeID);
    // upper_bound finds the first id above holeID, and one step back gives the highest id not
    // above it. With holes 1, 2 and 5, asking for 4 gives 2 and asking for 5 gives 5. The test for
    // the beginning must come before the step back.
    if (next == catalogue().holes.begin() || (--next)->first < 1) return nullptr;
    return next->second;
}

int getProgressionCourseCount() {
    return static_cast<int>(mapCourses().size());
}

std::vector<Ref<CourseDescriptor>> getSortedCourses() {
    auto courses = mapCourses();
    // Courses with equal sort values stay in id order, the order in which the table lists them.
    std::ranges::stable_sort(courses, {}, [](const auto& course) { return course->sortVal(); });

    int lastHole = 0;
    for (size_t index = 0; index < courses.size(); ++index) {
        const auto& holes = courses[index]->holes();
        // A course without holes stays in the list and does not break the run.
        if (holes.empty()) continue;
        // Holes must run on from 1 across the courses. With 1 to 18, 19 to 36 and then 40 to 57,
        // the third course is cut off, MaxHoleID becomes 36 and MaxCourseID the second course's
        // id. Only the first and last hole of each course are compared, so a gap inside a course
        // goes unnoticed.
        if (holes.front()->id() - 1 != lastHole) {
            MaxHoleID = lastHole;
            // This is the id of the course before the gap in play order. A gap at the very start
            // sets both limits to 0.
            MaxCourseID = index == 0 ? 0 : courses[index - 1]->id();
            courses.resize(index);
            break;
        }
        lastHole = holes.back()->id();
    }
    return courses;
}

void addCourse(const Ref<CourseDescriptor>& course) {
    catalogue().courses[course->id()] = course;
    if (!course->isTournament()) MaxCourseID = std::max(MaxCourseID, course->id());
}

void addHole(const Ref<HoleDescriptor>& hole) {
    catalogue().holes[hole->id()] = hole;
    const auto course = hole->course();
    // A hole without a known course can still be found by id, but does not raise MaxHoleID.
    if (!course) return;
    course->addHole(hole);
    if (hole->id() <= LAST_PROGRESSION_ID) MaxHoleID = std::max(MaxHoleID, hole->id());
}

} // namespace MapCourses
