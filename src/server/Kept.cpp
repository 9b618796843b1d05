// Stored numbers and the server's settings, within the ranges of what they mean.
#include "server/Kept.h"

#include <SQLiteCpp/Column.h>
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/SettingRanges.h"

namespace server {
namespace {

// Whole and within the range; a double holds every whole number of a range exactly up to 2^53.
std::optional<int64_t> whole(double number, Meaning::Range range) {
    if (!range.holds(number) || std::trunc(number) != number) return std::nullopt;
    return static_cast<int64_t>(number);
}

std::string numberText(double number) {
    return std::trunc(number) == number && std::abs(number) < 1e18 ? fmt::format("{}", static_cast<int64_t>(number))
                                                                   : numberToText(number);
}

// What a value gives a setting of numbers, as the game reads it: a number, a flag, a text that spells one or a list
// of them between commas, and the items or members of a list or object; nothing for what the game skips.
void numbersOf(const Value& value, std::vector<std::optional<double>>& numbers) {
    if (value.isNumber() || value.isBool()) return numbers.push_back(value.asNumber());
    if (value.isString()) {
        if (value.asString().empty()) return;
        for (const std::string& piece : Text::split(value.asString(), ",")) {
            numbers.push_back(Text::trimmedView(piece).empty() ? 0 : parseNumber(piece));
        }
        return;
    }
    for (const Value& item : value.items()) numbersOf(item, numbers);
    for (const auto& [key, member] : value.members()) numbersOf(member, numbers);
}

// Why the numbers of a value lie outside the range, if one does.
std::optional<std::string> faultOf(const Value& value, Meaning::Range range) {
    std::vector<std::optional<double>> numbers;
    numbersOf(value, numbers);
    for (const std::optional<double>& number : numbers) {
        if (!number) return "it is no number";
        if (!range.holds(*number)) return outsideOf("a number", numberText(*number), range);
    }
    return std::nullopt;
}

// A hole's field is the step after its id: "Holes.12.starCriteria", {"Holes": {"12": {"starCriteria": ...}}}.
std::optional<std::string> faultOfHoles(const std::vector<std::string>& path, const Value& value) {
    if (path.size() >= 3) {
        const std::optional<Meaning::Range> range = Meaning::ofHoleSetting(path[2]);
        return range ? faultOf(value, *range) : std::nullopt;
    }
    for (const auto& [key, member] : value.members()) {
        std::vector<std::string> deeper = path;
        deeper.push_back(key);
        if (auto fault = faultOfHoles(deeper, member)) return "its " + key + ": " + *fault;
    }
    return std::nullopt;
}

} // namespace

std::optional<int64_t> wholeWithin(const SQLite::Column& column, Meaning::Range range, int64_t absent) {
    if (column.isNull()) return absent;
    if (!column.isInteger()) return std::nullopt;
    const int64_t number = column.getInt64();
    return range.holds(static_cast<double>(number)) ? std::optional(number) : std::nullopt;
}

std::optional<int64_t> wholeWithin(const Value& value, Meaning::Range range) {
    if (!value.isNumber() && !value.isString()) return std::nullopt;
    const double number = value.asNumber(NOT_A_NUMBER);
    return std::isnan(number) ? std::nullopt : whole(number, range);
}

std::string outsideOf(std::string_view what, std::string_view given, Meaning::Range range) {
    return fmt::format("{}: {}, outside {} to {}", what, given, numberText(range.lowest), numberText(range.highest));
}

std::string textOf(const SQLite::Column& column) {
    if (column.isInteger()) return std::to_string(column.getInt64());
    if (column.isFloat()) return numberText(column.getDouble());
    return column.isText() ? fmt::format("\"{}\"", Text::left(column.getString(), 40)) : "no number";
}

Value soundSettings(const Value& file,
                    const std::function<void(const std::string& key, const std::string& fault)>& setAside) {
    Value sound = Value::Object();
    for (const auto& [key, value] : file.members()) {
        // The game reads a key so: "Holes.12.starCriteria", "StarScoreMultipliers.1".
        const std::vector<std::string> path = Text::split(Text::replaceAll(Text::trimmedView(key), "\\", ""), ".");
        std::optional<std::string> fault;
        if (path.front() == "Holes") {
            fault = faultOfHoles(path, value);
        } else if (const std::optional<Meaning::Range> range = Meaning::ofSetting(path.front())) {
            fault = faultOf(value, *range);
        }
        if (fault) {
            setAside(key, *fault);
        } else {
            sound.set(key, value);
        }
    }
    return sound;
}

} // namespace server
