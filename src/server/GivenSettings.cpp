// The server's settings of the game, walked key by key as the game walks them.
#include "server/GivenSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "base/Numbers.h"
#include "base/Text.h"
#include "messages/SettingRanges.h"

namespace server {
namespace {

// Keys of this beginning name a test group, which the game reports and sets nothing by.
constexpr std::string_view TEST_GROUP_PREFIX = "kontagent";

// The fields of a hole that the game takes, by what they hold; its helper cards it works out itself.
constexpr std::string_view HOLE_NUMBERS[] = {"holeid", "challengeParam", "unlockStars", "drawPileCount",
                                             "powerupDropModifier"};
constexpr std::string_view HOLE_LISTS[] = {"layouts", "starCriteria", "powerupProbs", "powerupDrop"};
constexpr std::string_view HOLE_TEXTS[] = {"challenge", "tutorial", "tournamentPrize"};

// An empty value leaves what it names as the earlier keys or the default had it. A text of blanks
// does not count as empty.
bool isEmpty(const Value& value) {
    return !value.isSet() || (value.isString() && value.asString().empty());
}

// A step of a path that names a place in a list, or a hole: "12", not "012", "-1" or "1.5".
std::optional<int> asIndex(const std::string& step) {
    const std::optional<double> number = parseNumber(step);
    // Writing the number back and comparing it with the step turns away every other spelling:
    // "012" comes back as "12", and "1.5" as a text without its fraction.
    if (!number || *number < 0 || std::to_string(toInt(*number)) != step) return std::nullopt;
    return toInt(*number);
}

bool among(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// A number as a setting of its kind holds it: a whole one without its fraction, within its range.
double converted(double number, bool whole, Meaning::Range range) {
    // The lowest bound picks the conversion: a range that starts at zero or above goes through the
    // unsigned one, any other through the signed one. The bounds come last, so they hold for the
    // number that is returned.
    if (whole) number = range.lowest >= 0 ? static_cast<double>(toUint(number)) : toInt(number);
    return range.bounded(number);
}

// The walk stores under this key and the readers of holes look it up, so both must build it here:
// field "layouts" of hole 12 is "Holes.12.layouts".
std::string holePlace(int holeId, std::string_view field) {
    return fmt::format("Holes.{}.{}", holeId, field);
}

} // namespace

// All the walking is done here, once; the readers only replay the steps that it leaves. Members
// are walked in their order, and that order decides which of two keys wins.
GivenSettings::GivenSettings(Value sound, std::function<bool(int holeId)> packagedHole)
    : _sound(std::move(sound))
    , _packagedHole(std::move(packagedHole)) {
    for (const auto& [key, value] : _sound.members()) {
        if (!key.starts_with(TEST_GROUP_PREFIX)) walk(Meaning::settingPath(key), value);
    }
}

// "Holes.12.layouts" goes on to walkHoles as "12", "layouts"; any other first step is the name of
// a setting.
void GivenSettings::walk(const std::vector<std::string>& path, const Value& value) {
    if (path.empty()) return;
    std::vector<std::string> rest(path.begin() + 1, path.end());
    if (path.front() == "Holes") return walkHoles(std::move(rest), value);
    walkSetting(path.front(), std::move(rest), value);
}

void GivenSettings::walkSetting(const std::string& name, std::vector<std::string> rest, const Value& value) {
    Held held = Held::Other;
    // A name without a known range is still kept, as Other: flag() can read it, while number()
    // answers its fallback for it.
    if (Meaning::ofSetting(name)) held = Meaning::isList(Meaning::kindOfSetting(name)) ? Held::List : Held::Number;
    addStep(name, held, std::move(rest), value, false);
}

void GivenSettings::walkHoles(std::vector<std::string> rest, const Value& value) {
    if (rest.empty()) {
        for (const auto& [key, member] : value.members()) {
            // A key in the object may itself be a path, such as "12.layouts", so it is split and
            // walked like one from the top.
            if (!key.starts_with(TEST_GROUP_PREFIX)) walkHoles(Meaning::settingPath(key), member);
        }
        return;
    }
    const std::optional<int> id = asIndex(rest.front());
    if (!id) return;
    // The order of keys matters for a hole that is not packaged. An object given for hole 500 as a
    // whole is dropped if it comes first, but taken once a key such as "Holes.500.layouts" has
    // gone before it. The field is not looked at here, so even an unknown one makes the record.
    if (!_packagedHole(*id) && std::ranges::find(_madeHoles, *id) == _madeHoles.end()) {
        // Only a path that leads through a hole makes its record.
        if (rest.size() == 1) return;
        _madeHoles.push_back(*id);
    }
    walkHole(*id, {rest.begin() + 1, rest.end()}, value);
}

void GivenSettings::walkHole(int holeId, std::vector<std::string> rest, const Value& value) {
    if (rest.empty()) {
        for (const auto& [key, member] : value.members()) {
            if (!key.starts_with(TEST_GROUP_PREFIX)) walkHole(holeId, Meaning::settingPath(key), member);
        }
        return;
    }
    // A copy, since the erase below moves the next step into the front, and a reference would then
    // name that one.
    const std::string field = rest.front();
    rest.erase(rest.begin());
    if (among(HOLE_LISTS, field)) {
        addStep(holePlace(holeId, field), Held::List, std::move(rest), value, true);
    } else if (among(HOLE_NUMBERS, field) || among(HOLE_TEXTS, field)) {
        // Numbers and texts are stored alike, the last whole value winning; only a list is stored
        // differently. A field in none of the three tables is dropped.
        addStep(holePlace(holeId, field), among(HOLE_NUMBERS, field) ? Held::Number : Held::Other, std::move(rest),
                value, true);
    }
}

// A hole's list takes a text of one number as a list of it; a setting's list does not, since the game reads such a
// text as the number first.
void GivenSettings::addStep(const std::string& place, Held held, std::vector<std::string> rest, const Value& value,
                            bool takesOneNumberAsList) {
    // This makes an entry even when no step follows, which is why stepsOf takes an empty one as
    // none.
    std::vector<Step>& steps = _steps[place];
    if (held != Held::List) {
        // A path into a single value leads nowhere.
        if (rest.empty() && !isEmpty(value)) steps.push_back({std::nullopt, value});
        return;
    }
    if (!rest.empty()) {
        // Only one step deep: "starCriteria.1" names an entry, "starCriteria.1.2" nothing. Whether
        // the list is long enough is known only when listOf replays the steps.
        const std::optional<int> index = asIndex(rest.front());
        if (index && rest.size() == 1) steps.push_back({static_cast<size_t>(*index), value});
        return;
    }
    if (isEmpty(value)) return;
    if (value.isObject()) {
        // An object changes entries and does not replace the list: {"0": 5, "2": 7} becomes two
        // steps and leaves entry 1 alone.
        for (const auto& [key, member] : value.members()) {
            if (!key.starts_with(TEST_GROUP_PREFIX)) addStep(place, held, Meaning::settingPath(key), member, true);
        }
        return;
    }
    // The text "5" is thus a list for a hole's field and is dropped for a setting's list. A bare
    // number, not written as a text, changes neither.
    const bool oneNumber = value.isString() && parseNumber(value.asString()).has_value();
    if (value.isArray() || (value.isString() && (takesOneNumberAsList || !oneNumber))) {
        steps.push_back({std::nullopt, value});
    }
}

const std::vector<GivenSettings::Step>* GivenSettings::stepsOf(const std::string& place) const {
    const auto found = _steps.find(place);
    return found == _steps.end() || found->second.empty() ? nullptr : &found->second;
}

// Steps that name an entry are passed over, as a single value has no entries.
std::optional<Value> GivenSettings::lastWhole(const std::vector<Step>& steps) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (!step->place) return step->value;
    }
    return std::nullopt;
}

// Replays the steps in order over the start. From 10, 20, 30, entry 1 set to 25 gives 10, 25, 30;
// a whole "5,6" then gives 5, 6; and entry 2 set to 9 changes nothing, as there is no such entry
// any more. Without steps the start comes back as it is, neither converted nor bounded.
std::vector<double> GivenSettings::listOf(const std::vector<Step>* steps, std::vector<double> start, bool whole,
                                          size_t most, const std::function<double(double)>& bounded) {
    std::vector<double> list = std::move(start);
    if (!steps) return list;
    const auto convert = [&](const Value& item) {
        const double number = item.asNumber();
        return bounded(whole ? static_cast<double>(toInt(number)) : number);
    };
    for (const Step& step : *steps) {
        if (step.place) {
            // A place past the end is ignored and never lengthens the list.
            if (*step.place < list.size() && !isEmpty(step.value)) list[*step.place] = convert(step.value);
            continue;
        }
        list.clear();
        if (step.value.isString()) {
            for (const std::string& piece : Text::split(step.value.asString(), ",")) {
                // A blank piece still takes its place, so that the entries after it do not move
                // up: "5, ,7" has three entries, the middle one zero brought within the range.
                list.push_back(Text::trimmedView(piece).empty() ? bounded(0) : convert(Value(piece)));
            }
        } else {
            for (const Value& item : step.value.items()) list.push_back(convert(item));
        }
        // Cut at once, so that a later step cannot set an entry beyond the most.
        if (list.size() > most) list.resize(most);
    }
    return list;
}

// The fallback is returned untouched; only a given value is converted and bounded.
double GivenSettings::number(std::string_view name, double fallback) const {
    const std::vector<Step>* steps = stepsOf(std::string(name));
    const std::optional<Meaning::Range> range = Meaning::ofSetting(name);
    if (!steps || !range) return fallback;
    const std::optional<Value> given = lastWhole(*steps);
    if (!given) return fallback;
    return converted(given->asNumber(), Meaning::isWhole(Meaning::kindOfSetting(name)), *range);
}

std::vector<double> GivenSettings::numbers(std::string_view name, std::vector<double> fallback) const {
    // A name without a range gets bounds close to the limits of a double, which hold back
    // practically nothing.
    const Meaning::Range range = Meaning::ofSetting(name).value_or(Meaning::Range{-1e308, 1e308});
    return listOf(stepsOf(std::string(name)), std::move(fallback), Meaning::isWhole(Meaning::kindOfSetting(name)),
                  Meaning::MOST_SETTING_ITEMS, [range](double number) { return range.bounded(number); });
}

bool GivenSettings::flag(std::string_view name, bool fallback) const {
    const std::vector<Step>* steps = stepsOf(std::string(name));
    const std::optional<Value> given = steps ? lastWhole(*steps) : std::nullopt;
    if (!given) return fallback;
    // The comparison is exact, so the texts "1" and "TRUE" both say false.
    return given->isString() ? given->asString() == "true" : given->asBool();
}

std::optional<double> GivenSettings::holeNumber(int holeId, std::string_view field) const {
    const std::vector<Step>* steps = stepsOf(holePlace(holeId, field));
    const std::optional<Value> given = steps ? lastWhole(*steps) : std::nullopt;
    if (!given) return std::nullopt;
    // The range for an unknown field starts below zero, so converted() takes the signed conversion
    // for it.
    const Meaning::Range range =
        Meaning::ofHoleSetting(field).value_or(Meaning::Range{-Meaning::INT_MOST - 1, Meaning::INT_MOST});
    return converted(given->asNumber(), true, range);
}

// With no step for the field, the hole's own list comes back whole, without the cut to `most`.
std::vector<double> GivenSettings::holeNumbers(int holeId, std::string_view field, std::vector<double> own,
                                               size_t most) const {
    const Meaning::Range range = Meaning::ofHoleSetting(field).value_or(Meaning::Range{-1e308, 1e308});
    return listOf(stepsOf(holePlace(holeId, field)), std::move(own),
                  Meaning::isWhole(Meaning::kindOfHoleSetting(field)), most,
                  [range](double number) { return range.bounded(number); });
}

std::optional<std::string> GivenSettings::holeText(int holeId, std::string_view field) const {
    const std::vector<Step>* steps = stepsOf(holePlace(holeId, field));
    const std::optional<Value> given = steps ? lastWhole(*steps) : std::nullopt;
    // An empty text never gets here, since addStep leaves it out: a hole's text can be replaced
    // but not blanked.
    return given ? std::optional(given->asString()) : std::nullopt;
}

} // namespace server
