// The game's one door to the maker's native library.
#pragma once

#include "base/Value.h"

namespace DOVEruInterface {

// Sends one analytics event as it is, without the game's standard fields.
void logCustomEvent(const std::string& name, const std::string& value, const std::string& level,
                    const std::string& details1, const std::string& details2 = {}, const std::string& details3 = {},
                    const Value& additionalDetails = {});

} // namespace DOVEruInterface
