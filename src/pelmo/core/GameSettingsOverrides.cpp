// How the keys of a server's settings object find their settings, and how its values become theirs.
#include "pelmo/core/GameSettings.h"

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/TextMeanings.h"
#include "pelmo/core/ports/Analytics.h"
#include "zeph/console/Console.h"

#include <algorithm>

namespace GameSettings {
namespace {

constexpr std::string_view TEST_GROUP_PREFIX = "kontagent";

// The steps of a dotted key that are still to be walked.
using Path = std::span<const std::string>;
using HoleTable = decltype(Holes);

// Stands for a derived value, which has a name but cannot be set.
struct ReadOnly {};
// Stands for the settings as a whole.
struct AllSettings {};

// Thrown when one key cannot be applied. mergeInto catches it for each key, so the keys after it
// are still applied; exceptions of other types go past it and end the whole merge.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets what the path leads to, from each kind of place.
template <class Plain>
void assign(Plain& place, Path path, const Value& value);
// The overloads call one another, so they are declared before the first body. Without this, the
// templates would not find the overload for a type such as std::vector<int>, whose own namespace
// is std, and could settle on the plain one.
template <class Item>
void assign(std::vector<Item>& list, Path path, const Value& value);
void assign(OptionalNumberList& list, Path path, const Value& value);
void assign(Value& place, Path path, const Value& value);
void assign(HoleSettings& hole, Path path, const Value& value);
void assign(HoleTable& holes, Path path, const Value& value);
void assign(AllSettings& settings, Path path, const Value& value);

// Only an unset value and "" count as empty. Zero, false and an empty array are real values, so []
// clears a list while "" leaves it alone.
bool isEmpty(const Value& value) {
    return !value.isSet() || (value.isString() && value.asString().empty());
}

// A missing last step is skipped silently; a path that leads on through it is an error.
void missing(Path path) {
    if (path.size() > 1) throw Refused("no member " + path.front());
}

std::optional<int> asIndex(const std::string& step) {
    const std::optional<double> number = parseNumber(step);
    // The number must print back as the very same text, which admits "12" but neither "012" nor
    // "1.5", so one item or hole has one spelling.
    if (!number || *number < 0 || std::to_string(toInt(*number)) != step) return std::nullopt;
    return toInt(*number);
}

void reportTestGroup(std::string_view key, const std::string& group) {
    if (group.empty() || group == "none") return;
    // Drops the prefix and the one separator after it: "kontagent_shop" is reported as "shop". The
    // min covers a key that is the bare prefix, which becomes an empty name.
    key.remove_prefix(std::min(key.size(), TEST_GROUP_PREFIX.size() + 1));
    const Value::Object details = {{"experiment", key}, {"experiment_group", group}};
    Analytics::port().customEvent("test_group_vave", 1, "1", "lean_plum", "ab_test", "n_a", details);
}

// Walks an object's members and hands each to the assign overload for the parent. Because those
// overloads come back here for nested objects, {"Holes": {"12": {"challenge": "x"}}} reaches the
// same field as the key "Holes.12.challenge", provided that hole 12 already has a record.
template <class Parent>
void mergeInto(Parent& parent, const Value& vars) {
    for (const auto& [key, value] : vars.members()) {
        // Test groups share the object with the settings but name no place in it, so they are
        // reported and never assigned.
        if (key.starts_with(TEST_GROUP_PREFIX)) {
            reportTestGroup(key, value.asString());
            continue;
        }
        try {
            assign(parent, Meaning::settingPath(key), value);
        } catch (const Refused& error) {
            Console::info("exception setting " + key);
            Log::debug(error.what());
        }
    }
}

bool toFlag(const Value& value) {
    // Of texts, only the exact "true" is true; "1" and "TRUE" are false.
    return value.isString() ? value.asString() == "true" : value.asBool();
}

// "1,2.5,x" gives two numbers and a text.
Value splitList(const std::string& text) {
    Value list = Value::Array();
    for (const std::string& piece : Text::split(text, ",")) {
        // A blank piece counts as 0, so "1, ,x" gives 1, 0 and "x" and the later items keep their
        // positions.
        const std::optional<double> number = Text::trimmedView(piece).empty() ? 0 : parseNumber(piece);
        list.push(number ? Value(*number) : Value(piece));
    }
    return list;
}

// A setting's text is a name, an address or a few words.
std::string boundedText(const Value& value) {
    std::string text = value.asString();
    TextMeaning::bound(text, TextMeaning::TITLE);
    return text;
}

// The setting's declared type picks the conversion at compile time. Whatever is neither a flag nor
// a number falls to the text branch, so a setting of a new kind needs its own branch or its own
// assign.
template <class Plain>
Plain convert(const Value& value) {
    if constexpr (std::is_same_v<Plain, bool>)
        return toFlag(value);
    else if constexpr (std::is_same_v<Plain, int>)
        return value.asInt();
    else if constexpr (std::is_same_v<Plain, unsigned>)
        return value.asUint();
    else if constexpr (std::is_same_v<Plain, double>)
        return value.asNumber();
    else
        return boundedText(value);
}

template <class Plain>
void assign(Plain& place, Path path, const Value& value) {
    if (!path.empty()) return missing(path);
    if (isEmpty(value)) return;
    // A const place, such as ReadOnly, ends here. The test comes after the one for empty values,
    // so an empty value for a derived name is skipped without a log entry. It must be if
    // constexpr, since the assignment below would not compile for a const type.
    if constexpr (std::is_const_v<Plain>)
        throw Refused("read-only");
    else
        place = convert<Plain>(value);
}

template <class List>
void assignItem(List& list, Path path, const Value& value) {
    const std::optional<int> index = asIndex(path.front());
    // A path changes items that exist and never lengthens the list: with three items, index 2 is
    // the last that is found.
    if (!index || std::cmp_greater_equal(*index, list.size())) return missing(path);
    assign(list[*index], path.subspan(1), value);
}

template <class Item>
void assign(std::vector<Item>& list, Path path, const Value& value) {
    if (!path.empty()) return assignItem(list, path, value);
    if (isEmpty(value)) return;
    // An object is read as index to item, so {"0": 5, "2": 7} changes the first and third items
    // and keeps the others. An array or a text replaces the whole list.
    if (value.isObject()) return mergeInto(list, value);
    if (!value.isString() && !value.isArray()) throw Refused("not a list");

    const Value given = value.isString() ? splitList(value.asString()) : value;
    list.clear();
    for (const Value& item : given.items()) list.push_back(convert<Item>(item));
}

void assign(OptionalNumberList& list, Path path, const Value& value) {
    // A list that is absent can only be created by an array; a text, an object or a longer path is
    // refused. Once it exists, it follows the rules of any other list.
    if (!list) {
        if (!path.empty()) throw Refused("no list to look into");
        if (isEmpty(value)) return;
        if (!value.isArray()) throw Refused("not a list");
        list.emplace();
    }
    assign(*list, path, value);
}

// A place without a declared type converts by what it holds now.
void overwrite(Value& place, const Value& value) {
    // The type already held wins over the type given, so code that reads a number keeps finding
    // one. Only an unset place, or an array given an array, takes the value as it is. The last
    // branch merges, which keeps the members that are not mentioned.
    if (place.isNumber())
        place = value.asNumber();
    else if (place.isBool())
        place = toFlag(value);
    else if (place.isString())
        place = boundedText(value);
    else if (place.isArray() && value.isString())
        place = splitList(value.asString());
    else if (!place.isSet() || (place.isArray() && value.isArray()))
        place = value;
    else
        mergeInto(place, value);
}

void assign(Value& place, Path path, const Value& value) {
    if (path.empty()) {
        if (!isEmpty(value)) overwrite(place, value);
    } else if (place.isArray()) {
        assignItem(place.editItems(), path, value);
    } else if (place.has(path.front())) {
        // Only members already present can be changed. Merging {"a": 2, "b": 3} into {"a": 1}
        // therefore gives {"a": 2}, and "b" is dropped silently.
        assign(place.edit(path.front()), path.subspan(1), value);
    } else if (place.isSet()) {
        missing(path);
    } else {
        throw Refused("no object to look into");
    }
}

void assign(HoleSettings& hole, Path path, const Value& value) {
    if (path.empty()) return mergeInto(hole, value);
    // Returns whether the name matched, not whether anything was set, so the chain of || below
    // stops at the right field even when the value was empty. The names are those of the C++
    // fields, "challengeParam", and not the "challenge_param" of a hole object.
    const auto field = [&](std::string_view name, auto& place) {
        if (name == path.front()) assign(place, path.subspan(1), value);
        return name == path.front();
    };
    // Listing bonusCards as derived makes an attempt to set it a logged refusal; leaving it out
    // would have it skipped silently as unknown.
    const ReadOnly derived;
    const bool found = field("holeid", hole.holeid) || field("layouts", hole.layouts) ||
                       field("challenge", hole.challenge) || field("challengeParam", hole.challengeParam) ||
                       field("unlockStars", hole.unlockStars) || field("starCriteria", hole.starCriteria) ||
                       field("drawPileCount", hole.drawPileCount) || field("bonusCards", derived) ||
                       field("powerupProbs", hole.powerupProbs) || field("powerupDrop", hole.powerupDrop) ||
                       field("powerupDropModifier", hole.powerupDropModifier) || field("tutorial", hole.tutorial) ||
                       field("tournamentPrize", hole.tournamentPrize);
    if (!found) missing(path);
}

void assign(HoleTable& holes, Path path, const Value& value) {
    if (path.empty()) return mergeInto(holes, value);
    const std::optional<int> id = asIndex(path.front());
    if (!id) return missing(path);
    if (!holes.contains(*id)) {
        // Only a path that leads through a hole makes its record.
        if (path.size() == 1) return;
        holes[*id] = make<HoleSettings>(*id);
    }
    assign(*holes[*id], path.subspan(1), value);
    // The whole record is bounded, since the range of one field can depend on another. A merged
    // object is bounded once, after all of its fields; separate dotted keys are bounded one after
    // the other.
    holes[*id]->bound();
}

using Place = std::variant<bool*, int*, unsigned*, double*, std::string*, IntList*, NumberList*, OptionalNumberList*,
                           TextList*, Value*, HoleTable*, const ReadOnly*>;

// At namespace scope because the constexpr table below holds its address, which has to be that of
// a static object.
constexpr ReadOnly READ_ONLY;

// Maps each settable name to its variable, with the variable's type kept in the variant so that
// std::visit picks the matching assign. The table files are included again here, so a new row is
// settable at once. Constants and derived values point to READ_ONLY and are refused by name.
constexpr struct NamedPlace {
    std::string_view name;
    Place place;
} PLACES[] = {
    {"Holes", &Holes},
    {"GreatShotBonusType", &READ_ONLY},
    {"TVLIDLoginURL", &READ_ONLY},
    {"OnlineCheckURL", &READ_ONLY},
#define SETTING(type, name, ...) {#name, &(name)},
#define JSON_SETTING(name, json) {#name, &(name)},
#define CONSTANT(type, name, value) {#name, &READ_ONLY},
#include "pelmo/core/GameSettingsTable.inc"
#define SETTING(type, name, ...) {#name, &(name)},
#include "pelmo/rules/RuleSettingsTable.inc"
};

// Texts, records and hole tables hold no number of their own.
template <class Plain>
void bound(Plain& place, Meaning::Range range) {
    // A bool is an arithmetic type too, so it has to be excluded by name.
    if constexpr (std::is_arithmetic_v<Plain> && !std::is_same_v<Plain, bool>) place = range.bounded(place);
}

template <class Item>
void bound(std::vector<Item>& list, Meaning::Range range) {
    if (list.size() > MOST_LIST_ITEMS) list.resize(MOST_LIST_ITEMS);
    for (Item& item : list) bound(item, range);
}

void bound(OptionalNumberList& list, Meaning::Range range) {
    if (list) bound(*list, range);
}

// The numbers of a value for a setting of numbers, brought into its range before they are converted to its type, so
// that one beyond every type takes the nearest end rather than what it wraps to.
Value boundedValue(const Value& value, Meaning::Range range) {
    if (value.isNumber()) return range.bounded(value.asNumber());
    if (value.isString()) {
        const std::optional<double> number = parseNumber(value.asString());
        // A text that is no single number, such as the list "1,2,3", passes unchanged; its numbers
        // are bounded after the conversion, by bound.
        return number ? Value(range.bounded(*number)) : value;
    }
    Value bounded = value;
    if (value.isArray()) {
        for (Value& item : bounded.editItems()) item = boundedValue(item, range);
    } else if (value.isObject()) {
        for (auto& [key, member] : bounded.editMembers()) member = boundedValue(member, range);
    }
    return bounded;
}

void assign(AllSettings&, Path path, const Value& value) {
    const auto found = std::ranges::find(PLACES, path.front(), &NamedPlace::name);
    if (found == std::end(PLACES)) return missing(path);
    const std::optional<Meaning::Range> range = rangeOf(found->name);
    // Values are bounded twice: here before conversion, against numbers too large for the type,
    // and again below on the stored setting. The second pass catches numbers that were still
    // inside a text here, and cuts lists that are too long.
    const Value given = range ? boundedValue(value, *range) : value;
    std::visit(
        [&](auto* place) {
            assign(*place, path.subspan(1), given);
            if constexpr (!std::is_const_v<std::remove_pointer_t<decltype(place)>>) {
                if (range) bound(*place, *range);
            }
        },
        found->place);
}

} // namespace

void applyVars(const Value& vars) {
    AllSettings settings;
    mergeInto(settings, vars);
}

} // namespace GameSettings
