// What an achievement counts: the kinds built in, and those that the server's settings add.
#include "pelmo/model/achievements/AchievementObjective.h"

#include "base/Immortal.h"
#include "messages/proto/achievements.pb.h"

#include <array>
#include <map>

namespace {

// In the order of their values, from 1.
constexpr std::array<const char*, AchievementObjective::NUM_BUILT_IN> BUILT_IN = {
    "star",       "point",       "card",   "powerup",  "joker",         "defuser",   "shuffle",    "bullseye",
    "antihazard", "flipside",    "megas",  "rudoroda", "spade",         "club",      "heart",      "diamond",
    "hazard",     "rough",       "sand",   "water",    "crabgrass",     "streak",    "flawless",   "vave",
    "pelmo",      "tournament",  "daily",  "hole",     "course",        "friend",    "sendlife",   "getlife",
    "brag",       "like",        "auth",   "vedivor",  "flawlesscards", "firecards", "pelmocards", "cardbacks",
    "stickums",   "stickumsets", "credits"};

using Table = std::map<int, Ref<AchievementObjective>>;

// Values follow from position: "star" at index 0 becomes 1, and "credits" at index 42 becomes 43,
// which is CREDITS. A new enum value needs its name at the same place in BUILT_IN, or later names
// shift or a null is left at the end.
Table makeBuiltIns() {
    Table table;
    for (size_t index = 0; index < BUILT_IN.size(); ++index) {
        const int value = static_cast<int>(index) + 1;
        table[value] = make<AchievementObjective>(value, BUILT_IN[index]);
    }
    return table;
}

// Filled on first use, so built-in values are present before any lookup or server entry.
Table& objectives() {
    Table& table = immortal<Table>();
    if (table.empty()) table = makeBuiltIns();
    return table;
}

// Matches the part anywhere in the name, letter case included; a null objective matches nothing.
bool nameHolds(const AchievementObjective* objective, std::string_view part) {
    return objective && objective->name().find(part) != std::string::npos;
}

} // namespace

void AchievementObjective::updateObjectives(const std::vector<msg::AchievementObjectiveMsg>& list) {
    for (const msg::AchievementObjectiveMsg& entry : list) {
        // A known id must keep its object, because callers hold plain pointers to it and use them
        // as map keys.
        if (!objectives().contains(entry.id()))
            objectives()[entry.id()] = make<AchievementObjective>(entry.id(), entry.name());
    }
}

// The pointer stays valid, since entries are neither removed nor replaced.
AchievementObjective* AchievementObjective::fromValue(int value) {
    const auto found = objectives().find(value);
    return found == objectives().end() ? nullptr : found->second.get();
}

// Walks the table in order of value, so if two objectives share a name, the lower value wins.
AchievementObjective* AchievementObjective::fromName(std::string_view name) {
    for (const auto& [value, objective] : objectives()) {
        if (objective->name() == name) return objective.get();
    }
    return nullptr;
}

// A name such as "courseholes_12" passes, and null gives false, so a lookup's result can be handed
// in unchecked.
bool AchievementObjective::isCourseHolesObjective(const AchievementObjective* objective) {
    return nameHolds(objective, "courseholes_");
}

bool AchievementObjective::isCourseUnlockObjective(const AchievementObjective* objective) {
    return nameHolds(objective, "courseunlock_");
}

bool AchievementObjective::isCourseStarsObjective(const AchievementObjective* objective) {
    return nameHolds(objective, "coursestars_");
}
