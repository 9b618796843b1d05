// The game's tunable values, which the server may override, and the settings of every hole.
#pragma once

#include "base/Ref.h"
#include "base/Value.h"
#include "messages/ProductUse.h"
#include "messages/SettingRanges.h"
#include "pelmo/rules/RuleSettings.h"

#include <optional>

class HoleSettings;

namespace GameSettings {

using IntList = std::vector<int>;
using NumberList = std::vector<double>;
using OptionalNumberList = std::optional<NumberList>;
using TextList = std::vector<std::string>;

#define SETTING(type, name, ...) extern type name;
#define JSON_SETTING(name, json) extern Value name;
#define CONSTANT(type, name, value) extern const type name;
#include "pelmo/core/GameSettingsTable.inc"
#define SETTING(type, name, ...) inline constexpr type& name = RuleSettings::name;
#include "pelmo/rules/RuleSettingsTable.inc"

// Reads the packaged holes, then what the last run cached. Local storage must be open.
void init();

// Applies a settings object of the server: its holes, its overrides and its lists of assets.
void readFromJSON(const Value& data);
// Sets the settings that the keys name, such as "MaxFriends" or "Holes.12.challenge", converting each value to the
// setting's type. Unknown keys and empty values are skipped; a key that cannot be applied is logged.
void applyVars(const Value& vars);

// What a setting that holds numbers can mean; nothing for one that holds none. Every value that a settings object
// gives such a setting, from the server, the cache or a tournament, is brought into its range, each entry of a list
// alike, and a list keeps its first MOST_LIST_ITEMS entries.
inline std::optional<Meaning::Range> rangeOf(std::string_view name) {
    return Meaning::ofSetting(name);
}
inline constexpr size_t MOST_LIST_ITEMS = Meaning::MOST_SETTING_ITEMS;

// One of the GREAT_SHOT_ constants, for the hole in play.
const std::string& GreatShotBonusType();
std::string TVLIDLoginURL();
std::string OnlineCheckURL();
std::string getUpdateURL();

// These give an empty text for "none".
std::string getFbOgId(std::string_view heading, std::string_view type);
std::string getFbOgIdObject(std::string_view type);
std::string getUrlWithVersion(const std::string& url);
std::string appendVersionToURL(const std::string& url, const std::string& version);

// ---- Holes

// Layouts below this id may be dealt at random.
inline constexpr int HIGHEST_NORMAL_LAYOUT = 945;
inline constexpr int PLACEHOLDER_LAYOUT = 999;

// By hole id; no entry is empty. Look a hole up with findHole, which inserts nothing.
extern std::map<int, Ref<HoleSettings>> Holes;

// Empty when the hole has no record.
Ref<HoleSettings> findHole(int holeid);
int getPowerupDropModifierForHole(int holeid);

// Reads a hole settings file. One that cannot be parsed is logged and changes nothing.
void readHoleData(ByteView bytes);
// Replaces the records of an array of hole objects. One without an id follows the one before it.
void parseHoleData(const Value& holes);
// Changes records in place, from an object of hole id to hole object.
void modifyHoles(const Value& holeData);
// Makes sure that the hole has a record, layouts that load, a draw pile and an objective.
void verifyHoleData(int holeid);

} // namespace GameSettings
