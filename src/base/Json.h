// JSON text to and from Value.
#pragma once

#include "base/Value.h"

#include <optional>

namespace Json {

// Nothing when the text is not JSON or nests unreasonably deep; `problem` then says why.
std::optional<Value> parse(std::string_view text, std::string* problem = nullptr);
// The same, throwing std::invalid_argument.
Value parseOrThrow(std::string_view text);

// Compact, with members in the order of their keys and absent ones left out. Dates become milliseconds, bytes and
// records Base64, and numbers that JSON cannot spell null.
std::string write(const Value& value);

} // namespace Json
