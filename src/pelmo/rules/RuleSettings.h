// The tunable values that the rules read. GameSettings names each of them as its own, so the server's overrides and
// the cached settings reach them as they reach any other.
#pragma once

#include <vector>

namespace RuleSettings {

using IntList = std::vector<int>;
using NumberList = std::vector<double>;

#define SETTING(type, name, ...) extern type name;
#include "pelmo/rules/RuleSettingsTable.inc"

} // namespace RuleSettings
