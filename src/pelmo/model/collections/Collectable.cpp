// One sticker of a set, and where it is best looked for.
#include "pelmo/model/collections/Collectable.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/HoleDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "pelmo/model/daily/Daily.h"
#include "pelmo/model/player/Progress.h"

namespace {

// In place of a course or a hole: wherever the player is.
constexpr int CURRENT = -1;

// Looked up by the numeric value of a Quest, so a new quest needs its row at the same position.
struct Wording {
    const char* name;
    const char* descriptionKey;
};

// In the order of Collectable::Quest.
constexpr Wording WORDINGS[] = {{"Daily", "QUESTABLES_DESC_DAILY"},
                                {"Tournament", "QUESTABLES_DESC_TOURNAMENT"},
                                {"Current Course", "QUESTABLES_DESC_COURSE_CURRENT"},
                                {"Course Range", "QUESTABLES_DESC_COURSES"},
                                {"Course", "QUESTABLES_DESC_COURSE"},
                                {"Current Hole", "QUESTABLES_DESC_HOLE_MAX"},
                                {"Single Hole", "QUESTABLES_DESC_HOLE"},
                                {"Hole Range", "QUESTABLES_DESC_HOLES"},
                                {"None", "QUESTABLES_NO_QUEST"}};

// 0 for none.
int courseOf(int holeID) {
    const auto course = MapCourses::getCourseForHoleID(holeID);
    return course ? course->id() : 0;
}

int currentCourse() {
    // The course of the highest completed hole, not of the next one. Before any hole is completed
    // courseOf gives 0, which is raised to the first course.
    return std::max(1, courseOf(PlayerItems::getHighestHoleCompleted()));
}

std::vector<int> courseRange(int first, int last) {
    std::vector<int> ids;
    // From 3 to 5 gives 3, 4, 5. A first course of 0, which is how courseOf reports an unknown
    // hole, gives an empty list, and so does a last one below the first. Courses beyond the
    // progression are cut off.
    for (int id = first; id > 0 && id <= std::min(last, MapCourses::LAST_PROGRESSION_ID); ++id) ids.push_back(id);
    return ids;
}

} // namespace

int Collectable::newestHoleID() {
    const int completed = PlayerItems::getHighestHoleCompleted();
    // With 12 completed this is 13 if progress has opened it, and 12 until then.
    return PlayerItems::isHoleUnlockedByProgress(completed + 1) ? completed + 1 : completed;
}

void Collectable::useOneCopy() {
    if (_item.quantity() > 0) _item.set_quantity(_item.quantity() - 1);
}

// Zero means that a field is not set, and the first one set decides: daily, tournament, course,
// then hole. CURRENT is tested before the general case because it is not zero either and would
// pass for a course or hole number.
Collectable::Quest Collectable::quest() const {
    if (_item.daily() != 0) return Quest::Daily;
    if (_item.tournament() != 0) return Quest::Tournament;
    if (_item.course() == CURRENT) return Quest::CurrentCourse;
    // A second course makes it a range, even if it equals the first.
    if (_item.course() != 0) return _item.max_course() != 0 ? Quest::CourseRange : Quest::Course;
    if (_item.min_hole() == CURRENT) return Quest::CurrentHole;
    // A maximum that is unset or no higher than the minimum means one hole: 40 with 0 is a single
    // hole, 40 with 45 a range.
    if (_item.min_hole() != 0) return _item.min_hole() >= _item.max_hole() ? Quest::SingleHole : Quest::HoleRange;
    return Quest::None;
}

std::string Collectable::questableType() const {
    return WORDINGS[static_cast<int>(quest())].name;
}

std::string Collectable::description() const {
    // Two names stand for the minimum hole, as texts for one hole and for a range use different
    // ones. The closing percent sign keeps %hole% from matching inside %hole1%.
    const std::pair<const char*, int> places[] = {{"%course%", _item.course()},
                                                  {"%course2%", _item.max_course()},
                                                  {"%hole%", _item.min_hole()},
                                                  {"%hole1%", _item.min_hole()},
                                                  {"%hole2%", _item.max_hole()}};
    std::string text = L[WORDINGS[static_cast<int>(quest())].descriptionKey];
    for (const auto& [placeholder, number] : places)
        text = Text::replaceFirst(text, placeholder, std::to_string(number));
    return text;
}

bool Collectable::isQuestableForHole(const HoleDescriptor* hole) const {
    if (!hole) return false;
    const int id = hole->id();
    switch (quest()) {
    case Quest::Daily: return Daily::isDaily(hole);
    case Quest::Tournament: return hole->isTournament();
    // A hole without a course gives 0 and cannot match, since currentCourse is at least 1.
    case Quest::CurrentCourse: return courseOf(id) == currentCourse();
    case Quest::CourseRange: return courseOf(id) >= _item.course() && courseOf(id) <= _item.max_course();
    case Quest::Course: return courseOf(id) == _item.course();
    case Quest::CurrentHole: {
        const int completed = PlayerItems::getHighestHoleCompleted();
        // Takes the hole just completed as well as the next, and unlike newestHoleID does not ask
        // whether the next one is open.
        return id == completed || id == completed + 1;
    }
    case Quest::SingleHole: return id == _item.min_hole();
    case Quest::HoleRange: return id >= _item.min_hole() && id <= _item.max_hole();
    case Quest::None: break;
    }
    return false;
}

std::vector<int> Collectable::getQuestableCourses() const {
    switch (quest()) {
    case Quest::CurrentCourse:
    // A sticker for the current hole is placed on the course of the highest completed hole, which
    // can be the one before the next hole's.
    case Quest::CurrentHole: return {currentCourse()};
    case Quest::Course: return {_item.course()};
    case Quest::CourseRange: return courseRange(_item.course(), _item.max_course());
    // One course passed as both ends, so that courseRange turns an unknown hole into an empty list
    // and leaves out courses beyond the progression.
    case Quest::SingleHole: return courseRange(courseOf(_item.min_hole()), courseOf(_item.min_hole()));
    case Quest::HoleRange: return courseRange(courseOf(_item.min_hole()), courseOf(_item.max_hole()));
    default: return {};
    }
}

// Reads the course field directly and not quest(), so a daily or tournament sticker that also
// names a course still leads there. For a range it is the first course.
Ref<CourseDescriptor> Collectable::getQuestCourseDescriptor() const {
    if (_item.course() == 0) return nullptr;
    return MapCourses::getCourseByID(_item.course() == CURRENT ? currentCourse() : _item.course());
}

Ref<HoleDescriptor> Collectable::getQuestHoleDescriptor() const {
    if (_item.min_hole() == 0) return nullptr;
    // For a range this is its first hole. The current hole is the newest open one, a stricter
    // choice than isQuestableForHole makes.
    return MapCourses::getHoleByID(_item.min_hole() == CURRENT ? newestHoleID() : _item.min_hole());
}

std::optional<uint32_t> Collectable::strokeColor() const {
    // When all collectables are shown, the borders are left out even for questable stickers.
    if (GameSettings::ShowAllCollectables || !isQuestable()) return std::nullopt;
    // A stroke that does not parse as a number becomes 0, so the sticker still has a border.
    return toUint(parseNumber(_item.stroke()).value_or(0));
}
