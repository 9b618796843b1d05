// The variables and arithmetic that stand between braces in art files.
#pragma once

#include "platform/clips/format/Node.h"

#include <map>

namespace clips {

using Scope = std::map<std::string, std::string, std::less<>>;

// The text with each "{...}" replaced by its value.
std::string substituted(std::string_view text, const Scope& scope, const SourcePlace& place);

} // namespace clips
