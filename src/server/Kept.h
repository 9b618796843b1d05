// What the server kept, or was given in its own files, read by what it means: a number of a stored record or of its
// settings that lies outside the range of its meaning, or that does not fit its type, is set aside and never paid or
// wrapped, and a stored text longer than its bound is not served.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "messages/Meanings.h"

namespace SQLite {
class Column;
class Statement;
} // namespace SQLite

namespace server {

// The whole number that a column holds, when it holds one within the range: nothing for a text, a fraction, a blob or
// a number outside it. A NULL is `absent`, as a column that an older server left empty.
std::optional<int64_t> wholeWithin(const SQLite::Column& column, Meaning::Range range, int64_t absent = 0);
// The same of a value read from a stored text, where a text that spells a number stands for it.
std::optional<int64_t> wholeWithin(const Value& value, Meaning::Range range);

// A moment that the server kept, in milliseconds since 1970: none before then, and none after the present can be.
inline constexpr Meaning::Range MOMENT = {0, Meaning::PRESENT.highest};
// A day counted from 1970 by the server's clock, up to the last of those moments.
inline constexpr Meaning::Range DAY_NUMBER = {
    0, static_cast<double>(static_cast<int64_t>(MOMENT.highest / Meaning::DAY_MS))};

// Every whole number that a 64-bit whole number and a double both hold, for an id that the game makes (a spin's
// claim): the last double below 2^63 is its end, since 2^63 itself lies past the type's.
inline constexpr Meaning::Range WHOLE_64 = {-0x1p63, 0x1p63 - 1024};
// A count that the server adds to: up to 2^53, below which a double counts as exactly as a whole number does, and far
// from the end of its type, so that one more is never past it.
inline constexpr Meaning::Range COUNTED = {0, 0x1p53};

// A column of a stored row, and what its number means.
struct Field {
    const char* column;
    Meaning::Range range;
};

// A stored row's numbers, each read by what it means: the whole number of each field, in the order given, or none
// where one of them is outside its range or not a whole number, with `fault` saying which; `kept` holds the fields as
// a text, for the record that is set aside.
struct KeptRow {
    std::vector<int64_t> numbers;
    std::string kept;
    std::string fault;

    bool sound() const { return fault.empty(); }
    int64_t operator[](size_t index) const { return numbers[index]; }
};
KeptRow readRow(SQLite::Statement& row, const std::vector<Field>& fields);
// The same in SQL, for a statement that counts or sums rows itself: true where `readRow` reads every field as sound.
std::string soundRow(const std::vector<Field>& fields);

// What a fact of a player's that holds a number means, by its name ("daily.tally", "stickers.claims:3"): a fact that
// marks that something came once holds the moment when it came.
Meaning::Range ofFact(std::string_view name);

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
