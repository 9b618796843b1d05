// What an achievement counts: the kinds built in, and those that the server's settings add.
#pragma once

#include "base/Ref.h"

#include <string>
#include <vector>

namespace msg {
class AchievementObjectiveMsg;
} // namespace msg

// One object per value, so objectives compare by identity. The registry only grows.
class AchievementObjective : public RefCounted {
public:
    enum Value : int {
        STAR = 1,
        POINT,
        CARD,
        POWERUP,
        JOKER,
        DEFUSER,
        SHUFFLE,
        BULLSEYE,
        ANTIHAZARD,
        FLIPSIDE,
        VOVIDOZOVARU,
        RUDORODA,
        SPADE,
        CLUB,
        HEART,
        DIAMOND,
        HAZARD,
        ROUGH,
        SAND,
        WATER,
        CRABGRASS,
        STREAK,
        FLAWLESS,
        VAVE,
        PELMO,
        TOURNAMENT,
        DAILY,
        HOLE,
        COURSE,
        FRIEND,
        SENDLIFE,
        GETLIFE,
        BRAG,
        LIKE,
        AUTH,
        VEDIVOR,
        FLAWLESSCARDS,
        FIRECARDS,
        PELMOCARDS,
        CARDBACKS,
        STICKUMS,
        STICKUMSETS,
        CREDITS,
    };
    static constexpr int NUM_BUILT_IN = CREDITS;

    // Adds the entries whose ids are new; known ids keep their names.
    static void updateObjectives(const std::vector<msg::AchievementObjectiveMsg>& objectives);
    // Null for none.
    static AchievementObjective* fromValue(int value);
    // The name must match exactly, letter case included. Null for none.
    static AchievementObjective* fromName(std::string_view name);

    static bool isCourseHolesObjective(const AchievementObjective* objective);
    static bool isCourseUnlockObjective(const AchievementObjective* objective);
    static bool isCourseStarsObjective(const AchievementObjective* objective);

    AchievementObjective(int value, std::string name)
        : _value(value)
        , _name(std::move(name)) {}

    int value() const { return _value; }
    const std::string& name() const { return _name; }

private:
    int _value;
    std::string _name;
};
