// What each of the game's settings that holds numbers can mean, by its name: the game brings a value that a settings
// object gives it into that range, and the server keeps none of its own settings that lies outside it.
#pragma once

#include "messages/Meanings.h"

#include <optional>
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

// The range of a setting of numbers, such as "MaxFriends"; nothing for one that holds none.
std::optional<Range> ofSetting(std::string_view name);
// The range of a field of a hole's settings, by the name that a settings object gives it under "Holes", as the game
// takes it ("starCriteria", "drawPileCount"); nothing for one that holds no number, or that the game does not take.
std::optional<Range> ofHoleSetting(std::string_view name);
// The names of every setting of numbers, and of every field of numbers of a hole.
std::vector<std::string_view> settingsOfNumbers();
std::vector<std::string_view> holeSettingsOfNumbers();

} // namespace Meaning
