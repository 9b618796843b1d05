// What the server kept, or was given in its own files, read by what it means: a number of a stored record or of its
// settings that lies outside the range of its meaning, or that does not fit its type, is set aside and never paid or
// wrapped, and a stored text longer than its bound is not served.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "messages/Meanings.h"

namespace SQLite {
class Column;
}

namespace server {

// The whole number that a column holds, when it holds one within the range: nothing for a text, a fraction, a blob or
// a number outside it. A NULL is `absent`, as a column that an older server left empty.
std::optional<int64_t> wholeWithin(const SQLite::Column& column, Meaning::Range range, int64_t absent = 0);
// The same of a value read from a stored text, where a text that spells a number stands for it.
std::optional<int64_t> wholeWithin(const Value& value, Meaning::Range range);

// Why a number is not read: "lives: 9223372036854775807, outside 0 to 999".
std::string outsideOf(std::string_view what, std::string_view given, Meaning::Range range);
// The column's value as a text, for that line.
std::string textOf(const SQLite::Column& column);

// The server's settings of the game without each one that a number of it lies outside what the setting means, or that
// gives a setting of numbers what is no number: `setAside` is told of each, by its key and why. What is left is what
// the game is given and what the server reads, so that the two read the same.
Value soundSettings(const Value& file,
                    const std::function<void(const std::string& key, const std::string& fault)>& setAside);

} // namespace server
