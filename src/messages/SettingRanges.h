// What each of the game's settings that holds numbers can mean, by its name: the game brings a value that a settings
// object gives it into that range, and the server keeps none of its own settings that lies outside it.
#pragma once

#include "messages/Meanings.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Meaning {

// The range of a setting of numbers, such as "MaxFriends"; nothing for one that holds none.
std::optional<Range> ofSetting(std::string_view name);
// The range of a field of a hole's settings, by the name that a settings object gives it under "Holes", such as
// "starCriteria" or "draw_pile_count"; nothing for one that holds no number.
std::optional<Range> ofHoleSetting(std::string_view name);
// The names of every setting of numbers, and of every field of numbers of a hole.
std::vector<std::string_view> settingsOfNumbers();
std::vector<std::string_view> holeSettingsOfNumbers();

} // namespace Meaning
