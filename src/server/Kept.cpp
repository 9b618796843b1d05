// Stored numbers and the server's settings, within the ranges of what they mean.
#include "server/Kept.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/SettingRanges.h"

namespace server {
namespace {

// An end of a range of whole numbers, which must be one that a 64-bit whole number holds: a range that ended at 2^63
// would take a double of 2^63, which no cast to such a number may be given.
int64_t endOf(double end) {
    if (std::trunc(end) != end || end < WHOLE_64.lowest || end > WHOLE_64.highest) {
        throw std::logic_error(fmt::format("a range of whole numbers ends at {}", numberToText(end)));
    }
    return static_cast<int64_t>(end);
}

// Whole and within the range, compared as the double that it is: every end of a range is a double too, exactly.
std::optional<int64_t> whole(double number, Meaning::Range range) {
    endOf(range.lowest);
    endOf(range.highest);
    if (std::trunc(number) != number || !(number >= range.lowest && number <= range.highest)) return std::nullopt;
    return static_cast<int64_t>(number);
}

std::string numberText(double number) {
    return std::trunc(number) == number && std::abs(number) < 1e18 ? fmt::format("{}", static_cast<int64_t>(number))
                                                                   : numberToText(number);
}

// What a value gives a setting of numbers, as the game reads it: a number, a flag, a text that spells one or a list
// of them between commas, and the items or members of a list or object; nothing for what the game skips.
void numbersOf(const Value& value, std::vector<std::optional<double>>& numbers) {
    if (value.isNumber() || value.isBool()) {
        numbers.emplace_back(value.asNumber());
        return;
    }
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

// Why the numbers of a value lie outside the range, if one does, or why a setting of one number cannot take it.
std::optional<std::string> faultOf(const Value& value, Meaning::Range range, Meaning::SettingKind kind) {
    std::vector<std::optional<double>> numbers;
    numbersOf(value, numbers);
    if (!Meaning::isList(kind) && (value.isArray() || value.isObject() || numbers.size() > 1)) {
        return "it gives a setting of one number more than one";
    }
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
        // An entry of a list, by its place: "Holes.12.starCriteria.1".
        const Meaning::SettingKind kind =
            path.size() > 3 ? Meaning::SettingKind::REAL : Meaning::kindOfHoleSetting(path[2]);
        return range ? faultOf(value, *range, kind) : std::nullopt;
    }
    for (const auto& [key, member] : value.members()) {
        // The game reads the keys inside as it reads the outer ones: {"Holes": {"12.starCriteria": ...}}.
        std::vector<std::string> deeper = path;
        for (std::string& step : Meaning::settingPath(key)) deeper.push_back(std::move(step));
        if (auto fault = faultOfHoles(deeper, member)) return "its " + key + ": " + *fault;
    }
    return std::nullopt;
}

} // namespace

std::optional<int64_t> wholeWithin(const SQLite::Column& column, Meaning::Range range, int64_t absent) {
    if (column.isNull()) return absent;
    // A column of real numbers holds a whole one so: a moment written as a double.
    if (column.isFloat()) return whole(column.getDouble(), range);
    if (!column.isInteger()) return std::nullopt;
    // Compared as the whole number that it is: as a double, 2^53 + 1 would round to an end of 2^53.
    const int64_t number = column.getInt64();
    return number >= endOf(range.lowest) && number <= endOf(range.highest) ? std::optional(number) : std::nullopt;
}

KeptRow readRow(SQLite::Statement& row, const std::vector<Field>& fields) {
    KeptRow read;
    read.numbers.reserve(fields.size());
    for (const Field& field : fields) {
        const SQLite::Column value = row.getColumn(field.column);
        read.kept += fmt::format("{}{}={}", read.kept.empty() ? "" : ", ", field.column, textOf(value));
        if (const std::optional<int64_t> number = wholeWithin(value, field.range)) {
            read.numbers.push_back(*number);
        } else if (read.fault.empty()) {
            read.fault = outsideOf(field.column, textOf(value), field.range);
        }
    }
    if (!read.sound()) read.numbers.clear();
    return read;
}

std::string soundRow(const std::vector<Field>& fields) {
    std::string sound;
    for (const Field& field : fields) {
        const int64_t lowest = endOf(field.range.lowest);
        const int64_t highest = endOf(field.range.highest);
        // A whole number kept as an integer or as a real one, and a NULL where it reads as 0.
        sound += fmt::format("{0}(typeof({1}) = 'integer' AND {1} BETWEEN {2} AND {3} OR typeof({1}) = 'real' AND "
                             "{1} BETWEEN {2} AND {3} AND {1} = CAST({1} AS INTEGER){4})",
                             sound.empty() ? "" : " AND ", field.column, lowest, highest,
                             lowest <= 0 && highest >= 0 ? fmt::format(" OR {} IS NULL", field.column) : "");
    }
    return sound.empty() ? "1" : "(" + sound + ")";
}

Meaning::Range ofFact(std::string_view name) {
    constexpr Meaning::Range HOLE_OR_NONE = {0, Meaning::INT_MOST};
    static const std::unordered_map<std::string_view, Meaning::Range> facts = {
        {"daily.tally", Meaning::DAYS_IN_A_ROW},
        {"daily.shift", HOLE_OR_NONE},
        {"daily.shown", DAY_NUMBER},
        // One bit for each of the 62 days whose hole is kept as shown.
        {"daily.shownDays", {0, 0x1p62}},
        {"videos.bonusDay", DAY_NUMBER},
        {"wheel.freeDay", DAY_NUMBER},
        {"gophers.day", DAY_NUMBER},
        {"wheel.lastClaim", WHOLE_64},
        {"stickers.draws", COUNTED},
        {"stickers.claims", Meaning::QUANTITY},
        {"stickers.reports", Meaning::CARDS},
        {"tournament.entered", HOLE_OR_NONE},
        {"tournament.unannounced", Meaning::HELD},
        {"tournament.freeHole", HOLE_OR_NONE},
        {"tournament.openHole", HOLE_OR_NONE},
        {"tournament.prizeProgress", {-1, Meaning::FEW.highest}},
        {"tokens.held", Meaning::TOKENS},
        {"tokens.tutorial", Meaning::TOKENS},
        {"store.bundlesBought", HOLE_OR_NONE},
    };
    const auto found = facts.find(name.substr(0, name.find(':')));
    return found == facts.end() ? MOMENT : found->second;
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
        const std::vector<std::string> path = Meaning::settingPath(key);
        std::optional<std::string> fault;
        if (path.front() == "Holes") {
            fault = faultOfHoles(path, value);
        } else if (const std::optional<Meaning::Range> range = Meaning::ofSetting(path.front())) {
            const Meaning::SettingKind kind =
                path.size() > 1 ? Meaning::SettingKind::REAL : Meaning::kindOfSetting(path.front());
            fault = faultOf(value, *range, kind);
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
