// What the server reads of its settings of the game, against what the game takes of the same settings.
#include "base/Json.h"
#include "messages/SettingRanges.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/HoleSettings.h"
#include "server/Registry.h"
#include "server/ScratchFolder.h"
#include "server/features/HoleLimits.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>

namespace {

// A setting of the game that holds numbers or a flag, with what the game holds of it now.
struct GameSetting {
    std::string name;
    bool flag = false;
    std::function<std::vector<double>()> held;
};

template <class Setting>
void addIfRead(std::vector<GameSetting>& found, const char* name, const Setting& setting) {
    if constexpr (std::is_same_v<Setting, bool>) {
        found.push_back({name, true, [&setting] { return std::vector<double>{setting ? 1.0 : 0.0}; }});
    } else if constexpr (std::is_arithmetic_v<Setting>) {
        found.push_back({name, false, [&setting] { return std::vector<double>{static_cast<double>(setting)}; }});
    } else if constexpr (std::is_same_v<Setting, GameSettings::IntList> ||
                         std::is_same_v<Setting, GameSettings::NumberList>) {
        found.push_back({name, false, [&setting] { return std::vector<double>(setting.begin(), setting.end()); }});
    }
}

std::vector<GameSetting> gameSettings() {
    std::vector<GameSetting> found;
#define SETTING(type, name, ...) addIfRead(found, #name, GameSettings::name);
#define JSON_SETTING(name, json)
#define CONSTANT(type, name, value)
#include "pelmo/core/GameSettingsTable.inc"
#define SETTING(type, name, ...) addIfRead(found, #name, GameSettings::name);
#include "pelmo/rules/RuleSettingsTable.inc"
    return found;
}

// The values tried: each end of the range and past it, a fraction, far past every type, and what is no single number.
std::vector<std::pair<std::string, std::function<Value(Meaning::Range)>>> valuesTried() {
    using Range = Meaning::Range;
    return {
        {"lowest", [](Range range) { return Value(range.lowest); }},
        {"highest", [](Range range) { return Value(range.highest); }},
        {"below", [](Range range) { return Value(range.lowest - 1); }},
        {"above", [](Range range) { return Value(range.highest + 1); }},
        {"a fraction", [](Range range) { return Value(std::min(range.lowest + 0.5, range.highest)); }},
        {"wrapping to 12", [](Range) { return Value(4294967308.0); }},
        {"1e12", [](Range) { return Value(1e12); }},
        {"-1e300", [](Range) { return Value(-1e300); }},
        {"a text", [](Range range) { return Value(fmt::format(" {} ", range.highest)); }},
        {"a text of two", [](Range range) { return Value(fmt::format("{},{}", range.highest, range.lowest)); }},
        {"a list",
         [](Range range) {
             return Value(Value::Array{range.highest, range.lowest});
         }},
        {"an object",
         [](Range range) {
             return Value(Value::Object{{"0", range.highest}});
         }},
        {"a flag", [](Range) { return Value(true); }},
        {"a text flag", [](Range) { return Value("true"); }},
        {"no number", [](Range) { return Value("many"); }},
        {"empty", [](Range) { return Value(""); }},
        {"null", [](Range) { return Value(nullptr); }},
    };
}

// The spellings of a key that the game takes, each with the settings that it writes.
std::vector<std::pair<std::string, std::function<void(Value&, const std::string&, const Value&, Meaning::Range)>>>
spellingsTried() {
    using Range = Meaning::Range;
    return {
        {"plain",
         [](Value& settings, const std::string& name, const Value& value, Range) { settings.set(name, value); }},
        {"blanks", [](Value& settings, const std::string& name, const Value& value,
                      Range) { settings.set(" " + name + " ", value); }},
        {"a backslash", [](Value& settings, const std::string& name, const Value& value,
                           Range) { settings.set(name.substr(0, 2) + "\\" + name.substr(2), value); }},
        // Of two keys of one setting, the game takes them in their order: the later one wins where it is taken.
        {"after another",
         [](Value& settings, const std::string& name, const Value& value, Range range) {
             settings.set(" " + name, Value(range.lowest));
             settings.set(name, value);
         }},
        // A list's entry by its place.
        {"an entry",
         [](Value& settings, const std::string& name, const Value& value, Range) { settings.set(name + ".0", value); }},
    };
}

// A packaged hole of the map with thresholds of its own.
constexpr int HOLE = 20;

class GivenSettings : public CoreFixture {
protected:
    // The game as a new process has it, holes and all.
    static void restoreTheGame() {
        restoreDefaultSettings();
        GameSettings::init();
    }
};

// For each value and spelling, every setting of numbers and of a flag at once: what the server reads of each, with
// the game's own default where it is not given, is what the game holds once given the server's settings.
TEST_F(GivenSettings, TheServerReadsEachSettingAsTheGameTakesIt) {
    const std::vector<GameSetting> settings = gameSettings();
    std::map<std::string, std::vector<double>> defaults;
    for (const GameSetting& setting : settings) defaults[setting.name] = setting.held();
    const LogCapture log;
    for (const auto& [valueName, valueOf] : valuesTried()) {
        for (const auto& [spelling, write] : spellingsTried()) {
            SCOPED_TRACE(fmt::format("{}, {}", valueName, spelling));
            Value file = Value::Object();
            for (const GameSetting& setting : settings) {
                const Meaning::Range range = Meaning::ofSetting(setting.name).value_or(Meaning::Range{0, 1});
                write(file, setting.name, valueOf(range), range);
            }
            const ScratchFolder folder;
            server::Options options;
            options.packagedFolder = folder.packagedWithSettings(Json::write(file));
            const server::Registry registry(options);
            const server::GivenSettings& read = registry.settings();
            // A setting of one number given more than one is set aside, with a warning, and given to nobody.
            const bool many = valueName == "a list" || valueName == "an object" || valueName == "a text of two";
            if (many && spelling == "plain") {
                for (const GameSetting& setting : settings) {
                    if (setting.flag || Meaning::isList(Meaning::kindOfSetting(setting.name))) continue;
                    EXPECT_FALSE(read.forTheGame().has(setting.name)) << setting.name;
                    EXPECT_TRUE(log.contains("setting " + setting.name +
                                             ", which it cannot take: it gives a setting "
                                             "of one number more than one"))
                        << setting.name;
                }
            }

            restoreTheGame();
            GameSettings::applyVars(Json::parseOrThrow(Json::write(read.forTheGame())));
            for (const GameSetting& setting : settings) {
                const std::vector<double>& own = defaults[setting.name];
                std::vector<double> server;
                if (setting.flag) {
                    server = {read.flag(setting.name, own.front() != 0) ? 1.0 : 0.0};
                } else if (Meaning::isList(Meaning::kindOfSetting(setting.name))) {
                    server = read.numbers(setting.name, own);
                } else {
                    server = {read.number(setting.name, own.front())};
                }
                EXPECT_EQ(server, setting.held()) << setting.name;
            }
        }
    }
}

// A hole's fields, under every spelling that the game takes for a path through a hole: the gate's stars and the stars
// that a score earns, as the server measures them, and the pile and the layouts that it measures a score by.
TEST_F(GivenSettings, TheServerReadsAHolesFieldsAsTheGameTakesThem) {
    using Make = std::function<Value(const std::string& field, const Value& value)>;
    const std::vector<std::pair<std::string, Make>> spellings = {
        {"a path",
         [](const std::string& field, const Value& value) {
             return Value::Object{{fmt::format("Holes.{}.{}", HOLE, field), value}};
         }},
        {"a path with blanks",
         [](const std::string& field, const Value& value) {
             return Value::Object{{fmt::format(" Holes.{}.{} ", HOLE, field), value}};
         }},
        {"the hole's object",
         [](const std::string& field, const Value& value) {
             return Value::Object{{fmt::format("Holes.{}", HOLE), Value::Object{{field, value}}}};
         }},
        {"objects",
         [](const std::string& field, const Value& value) {
             return Value::Object{{"Holes", Value::Object{{std::to_string(HOLE), Value::Object{{field, value}}}}}};
         }},
        {"a dotted key inside",
         [](const std::string& field, const Value& value) {
             return Value::Object{{"Holes", Value::Object{{fmt::format("{}.{}", HOLE, field), value}}}};
         }},
        {"an entry",
         [](const std::string& field, const Value& value) {
             return Value::Object{{fmt::format("Holes.{}.{}.1", HOLE, field), value}};
         }},
    };
    const std::vector<std::pair<std::string, Value>> values = {
        {"stars", Value(Value::Array{10, 20000, 30000})},
        {"a text of them", Value("10, 20000,30000")},
        {"one number", Value(25000)},
        {"a text of one", Value("25000")},
        {"too many", Value(Value::Array{1, 2, 3, 4})},
        {"past the range", Value(-5)},
        {"places", Value(Value::Object{{"2", 99}, {"7", 1}})},
        {"a fraction", Value(12.5)},
        {"null", Value(nullptr)},
    };
    restoreTheGame();
    const Ref<HoleSettings> packaged = GameSettings::findHole(HOLE);
    const struct {
        int drawPileCount;
        std::vector<int> layouts;
        std::vector<int> starCriteria;
    } own = {packaged->drawPileCount, packaged->layouts, packaged->starCriteria};
    ASSERT_EQ(own.starCriteria.size(), 3u);
    const auto asNumbers = [](const std::vector<int>& list) { return std::vector<double>(list.begin(), list.end()); };
    const LogCapture log;
    for (const auto& [spelling, make] : spellings) {
        for (const auto& [valueName, value] : values) {
            for (const char* field : {"starCriteria", "unlockStars", "drawPileCount", "layouts"}) {
                SCOPED_TRACE(fmt::format("{} of {}, {}", field, spelling, valueName));
                const ScratchFolder folder;
                server::Options options;
                options.packagedFolder = folder.packagedWithSettings(Json::write(make(field, value)));
                const server::Registry registry(options);
                const server::HoleLimits limits(registry);
                const server::GivenSettings& read = registry.settings();

                restoreTheGame();
                GameSettings::applyVars(Json::parseOrThrow(Json::write(read.forTheGame())));
                const HoleSettings& hole = *GameSettings::findHole(HOLE);
                EXPECT_EQ(limits.unlockStars(HOLE), hole.unlockStars);
                for (const int threshold : hole.starCriteria) {
                    for (const int score : {threshold - 1, threshold}) {
                        const auto earned =
                            std::ranges::count_if(hole.starCriteria, [&](int at) { return score >= at; });
                        const int expected = hole.starCriteria.size() == 3 ? static_cast<int>(earned) : 3;
                        EXPECT_EQ(limits.mostStars(HOLE, score), expected) << "a score of " << score;
                    }
                }
                EXPECT_EQ(read.holeNumber(HOLE, "drawPileCount").value_or(own.drawPileCount), hole.drawPileCount);
                EXPECT_EQ(read.holeNumbers(HOLE, "layouts", asNumbers(own.layouts),
                                           static_cast<size_t>(Meaning::TABLEAUX.highest)),
                          asNumbers(hole.layouts));
                EXPECT_EQ(
                    read.holeNumbers(HOLE, "starCriteria", asNumbers(own.starCriteria), Meaning::MOST_SETTING_ITEMS),
                    asNumbers(hole.starCriteria));
            }
        }
    }
}

} // namespace
