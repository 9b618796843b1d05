// One achievement of the player or of a friend: the server's record, and the progress that play adds until the next.
#include "pelmo/model/achievements/PlayerAchievement.h"

#include "base/Text.h"
#include "messages/proto/achievements.pb.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/model/achievements/AchievementObjective.h"
#include "pelmo/model/courses/CourseDescriptor.h"
#include "pelmo/model/courses/MapCourses.h"
#include "zeph/Util.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr char SEEN_KEY[] = "AchievementSeen";

struct CourseKeys {
    const char* part;
    const char* name;
    const char* task;
};
// Tested in this order.
constexpr CourseKeys COURSE_KEYS[] = {
    {"courseholes_", "ACHNAME_COURSEHOLES", "ACHDESC_COURSEHOLES"},
    {"coursestars_", "ACHNAME_COURSESTARS", "ACHDESC_COURSESTARS"},
    {"courseunlock_", "ACHNAME_COURSEUNLOCK", "ACHDESC_COURSEUNLOCK"},
};

const CourseKeys* courseKeysOf(const AchievementObjective* objective) {
    if (!objective) return nullptr;
    for (const CourseKeys& keys : COURSE_KEYS) {
        if (objective->name().find(keys.part) != std::string::npos) return &keys;
    }
    return nullptr;
}

// Everything after the first underscore; empty when there is none or it is the last character.
std::string courseOf(const AchievementObjective& objective) {
    const size_t underscore = objective.name().find('_');
    return underscore == std::string::npos ? "" : objective.name().substr(underscore + 1);
}

// The course that the objective's name ends in, as the game has it; null for a number that names no course of its map,
// as a newer server's may.
const CourseDescriptor* knownCourseOf(const AchievementObjective& objective) {
    const std::string course = courseOf(objective);
    int courseID = 0;
    const auto [end, error] = std::from_chars(course.data(), course.data() + course.size(), courseID);
    const bool whole = error == std::errc() && end == course.data() + course.size();
    return whole && courseID > 0 ? MapCourses::getCourseByID(courseID).get() : nullptr;
}

// The built-in objectives whose task has a wording for a target of one.
bool hasSingularTask(int objective) {
    return (objective >= 1 && objective <= 27) || (objective >= 30 && objective <= 33) || objective == 35 ||
           objective == 36 || objective == 42;
}

// By the id in decimal. The store keeps no holes in a list, so a list indexed by id would not survive it.
int readSeen(int id) {
    const Value& seen = LocalStorage::Data()[SEEN_KEY];
    if (seen.isObject()) return seen[std::to_string(id)].asInt();
    return 0;
}

} // namespace

PlayerAchievement::PlayerAchievement(const msg::Achievement& record)
    : _achievement(std::make_unique<msg::Achievement>(record))
    , _tierTargets(record.tier_targets().begin(), record.tier_targets().end())
    , _progress(record.progress())
    , _completed(record.time_completed() > 0)
    , _lastSeenNotification(readSeen(record.id())) {}

PlayerAchievement::~PlayerAchievement() = default;

int PlayerAchievement::id() const {
    return _achievement->id();
}

bool PlayerAchievement::hasClaimedReward() const {
    return _achievement->has_claimed_reward();
}

bool PlayerAchievement::hasRewardQuantity() const {
    return _achievement->has_reward_quantity();
}

int PlayerAchievement::rewardItemId() const {
    return _achievement->reward_item_id();
}

int PlayerAchievement::rewardQuantity() const {
    return _achievement->has_reward_quantity() ? _achievement->reward_quantity() : 0;
}

int PlayerAchievement::level() const {
    return _achievement->level();
}

AchievementObjective* PlayerAchievement::objective() const {
    return AchievementObjective::fromValue(_achievement->objective());
}

void PlayerAchievement::setProgress(int progress) {
    _progress = progress;
    if (_completed || _tierTargets.empty()) return;
    if (progress >= _tierTargets.back()) {
        _progress = _tierTargets.back();
        _completed = true;
    }
}

void PlayerAchievement::setRewardClaimed() {
    _achievement->set_has_claimed_reward(true);
}

std::string PlayerAchievement::name() const {
    const AchievementObjective* kind = objective();
    if (const CourseKeys* keys = courseKeysOf(kind)) {
        const std::string course = courseOf(*kind);
        if (!course.empty()) return Text::replaceFirst(L[keys->name], "%course%", course);
    }
    return L["ACHNAME" + std::to_string(id())];
}

bool PlayerAchievement::named() const {
    const auto hasText = [](const std::string& key) { return L.orKey(key) != key; };
    const AchievementObjective* kind = objective();
    // Its words name the course, which the game must have for them to be whole.
    if (courseKeysOf(kind)) return knownCourseOf(*kind) != nullptr;
    return hasText("ACHNAME" + std::to_string(id())) && hasText("ACHDESC" + std::to_string(_achievement->objective()));
}

std::string PlayerAchievement::task() const {
    const AchievementObjective* kind = objective();
    std::string text;
    if (const CourseKeys* keys = courseKeysOf(kind)) {
        // A course that the game does not have is named by what the objective calls it, as the name does.
        const CourseDescriptor* course = knownCourseOf(*kind);
        text = Text::replaceFirst(L[keys->task], "%course%", course ? course->name() : courseOf(*kind));
    } else {
        const int value = _achievement->objective();
        const bool singular = getCurrentTierTarget() == 1 && hasSingularTask(value);
        text = L["ACHDESC" + std::to_string(value) + (singular ? "_SINGULAR" : "")];
    }
    return Text::replaceAll(text, "%num%", Util::numberFormat(getCurrentTierTarget()));
}

int PlayerAchievement::targetOf(int tier) const {
    return tier >= 0 && tier < static_cast<int>(_tierTargets.size()) ? _tierTargets[static_cast<size_t>(tier)] : 0;
}

int PlayerAchievement::getTierForProgress(int progress) const {
    for (int tier = 0; tier < lastTier(); ++tier) {
        if (targetOf(tier) > progress) return tier;
    }
    return lastTier();
}

int PlayerAchievement::getTierCompleted() const {
    if (_completed) return static_cast<int>(_tierTargets.size()) - 1;
    return getCurrentTier() - 1;
}

int PlayerAchievement::getCurrentTierTarget() const {
    return _completed ? _progress : targetOf(getCurrentTier());
}

double PlayerAchievement::getTierProgress() const {
    if (_completed) return 1;
    const int target = getCurrentTierTarget();
    if (target <= 0) return 0;
    return std::clamp(static_cast<double>(_progress) / target, 0.0, 1.0);
}

int PlayerAchievement::getTarget() const {
    return _completed ? _progress : targetOf(static_cast<int>(_tierTargets.size()) - 1);
}

uint32_t PlayerAchievement::getRibbonColor() const {
    if (_completed) return RibbonColors[HIGHEST_LEVEL];
    return RibbonColors[std::clamp(level(), 1, HIGHEST_LEVEL) - 1];
}

void PlayerAchievement::setSeenNotification(int tier) {
    _lastSeenNotification = tier + 1;
    Value& seen = LocalStorage::Data().edit(SEEN_KEY);
    if (!seen.isObject()) seen = Value(Value::Object());
    seen.set(std::to_string(id()), _lastSeenNotification);
    LocalStorage::update();
}
