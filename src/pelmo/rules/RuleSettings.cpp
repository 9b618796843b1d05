// The defaults of the rules' tunable values.
#include "pelmo/rules/RuleSettings.h"

namespace RuleSettings {

#define SETTING(type, name, ...) type name{__VA_ARGS__};
#include "pelmo/rules/RuleSettingsTable.inc"

} // namespace RuleSettings
