// What each of the game's settings that holds numbers can mean, by its name: the game brings a value that a settings
// object gives it into that range, and the server keeps none of its own settings that lies outside it.
#pragma once

#include "messages/Meanings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Meaning {

// What each field of numbers of a hole's settings can mean: the game brings the fields of a hole into these, however
// they came (its course files, the server's settings), and the server keeps none of its settings of a hole beyond them.
struct HoleFields {
    Range layouts;
    // Of an objective of points; one of cards played or drawn in a row is of `CARDS`.
    Range challengeParam;
    Range unlockStars;
    Range starCriteria;
    Range drawPileCount;
    Range bonusCards;
    Range powerupProbs;
    Range powerupDrop;
    Range powerupDropModifier;
};
inline constexpr HoleFields HOLE_FIELDS = {.layouts = LAYOUT,
                                           .challengeParam = SCORE,
                                           .unlockStars = TOTAL_STARS,
                                           .starCriteria = SCORE,
                                           .drawPileCount = CARDS,
                                           .bonusCards = HELPER_KIND,
                                           .powerupProbs = WEIGHT,
                                           .powerupDrop = PERCENT,
                                           .powerupDropModifier = PERCENT};

// What a setting of numbers holds: one number, or a list of them; whole numbers, or any. A whole one is the number
// given without its fraction. A setting of one number takes a number, a flag or a text that spells one, and no list,
// object or text of several; a list takes a list, a text of numbers between commas, or an object of its entries by
// their places, and no single number.
enum class SettingKind { WHOLE, REAL, WHOLES, REALS };
inline bool isList(SettingKind kind) {
    return kind == SettingKind::WHOLES || kind == SettingKind::REALS;
}
inline bool isWhole(SettingKind kind) {
    return kind == SettingKind::WHOLE || kind == SettingKind::WHOLES;
}
// A list setting keeps its first so many entries.
inline constexpr size_t MOST_SETTING_ITEMS = 100;

// The steps of a key of a settings object as the game reads it: blanks around it and backslashes dropped, then split at
// its dots (" Holes.12.star\\Criteria" is "Holes", "12", "starCriteria").
std::vector<std::string> settingPath(std::string_view key);

// The range of a setting of numbers, such as "MaxFriends"; nothing for one that holds none.
std::optional<Range> ofSetting(std::string_view name);
// The range of a field of a hole's settings, by the name that a settings object gives it under "Holes", as the game
// takes it ("starCriteria", "drawPileCount"); nothing for one that holds no number, or that the game does not take.
std::optional<Range> ofHoleSetting(std::string_view name);
// What a setting of numbers, or a field of numbers of a hole, holds; one whole number for one that the game does not
// have.
SettingKind kindOfSetting(std::string_view name);
SettingKind kindOfHoleSetting(std::string_view name);
// The names of every setting of numbers, and of every field of numbers of a hole.
std::vector<std::string_view> settingsOfNumbers();
std::vector<std::string_view> holeSettingsOfNumbers();

} // namespace Meaning
