// A new player plays the first holes with each of the game's settings of numbers at each end of its range, one at a
// time, given by a server of the test's own: every range is one in which the game plays.
#include "base/Json.h"
#include "messages/SettingRanges.h"
#include "pelmo/core/GameSettings.h"
#include "server/LocalServer.h"
#include "server/ScratchFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int HOLES = 5;
// The bot wins nine in ten of the first holes at the game's own settings; each is played once here.
constexpr int MOST_OF_THEM = 3;

struct End {
    std::string setting;
    bool highest = false;
};

void PrintTo(const End& end, std::ostream* out) {
    *out << end.setting << (end.highest ? " at its highest" : " at its lowest");
}

template <class Setting>
void addIfNumbers(std::vector<End>& found, const char* name, const Setting&) {
    constexpr bool number = std::is_arithmetic_v<Setting> && !std::is_same_v<Setting, bool>;
    constexpr bool list = std::is_same_v<Setting, GameSettings::IntList> ||
                          std::is_same_v<Setting, GameSettings::NumberList> ||
                          std::is_same_v<Setting, GameSettings::OptionalNumberList>;
    if constexpr (number || list) {
        found.push_back({name, false});
        found.push_back({name, true});
    }
}

std::vector<End> everyEnd() {
    std::vector<End> found;
#define SETTING(type, name, ...) addIfNumbers(found, #name, GameSettings::name);
#define JSON_SETTING(name, json)
#define CONSTANT(type, name, value)
#include "pelmo/core/GameSettingsTable.inc"
#define SETTING(type, name, ...) addIfNumbers(found, #name, GameSettings::name);
#include "pelmo/rules/RuleSettingsTable.inc"
    return found;
}

// A list has each of its entries at the end.
Value valueAt(const End& end) {
    const Meaning::Range range = Meaning::ofSetting(end.setting).value();
    const double number = end.highest ? range.highest : range.lowest;
    if (!Meaning::isList(Meaning::kindOfSetting(end.setting))) return number;
    return Value::Array(3, Value(number));
}

std::string readAll(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

class SettingEnds : public testing::TestWithParam<End> {};

// Each hole is dealt and played until it ends or its cards run out, when the player gives it up as the offer of more
// cards lets them; most of them are won with a star at least and kept by the game, as the first holes are made to be,
// and once the player has an account the server holds the stars of every hole won.
TEST_P(SettingEnds, ANewPlayerPlaysTheFirstHoles) {
    const ScratchFolder folder;
    const Value settings = Value::Object{{GetParam().setting, valueAt(GetParam())}};
    SCOPED_TRACE(Json::write(settings));
    server::Options options;
    options.packagedFolder = folder.packagedWithSettings(Json::write(settings));
    options.dataFolder = folder.path / "server";
    options.debugCommands = true;
    options.instantWins = true;
    server::LocalServer server(options);

    std::string script;
    for (int hole = 1; hole <= HOLES; ++hole) script += fmt::format("hole {}\nplay\ngive-up\nwait 3\n", hole);
    script +=
        fmt::format("close-dialogs\nwait 5\nclose-dialogs\nstate\nexpect-results {}\n", options.dataFolder.string());
    folder.write("script", script);
    const std::filesystem::path drive = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pelmo-drive";
    const std::string command = fmt::format("'{}' --no-gpu --server '{}' --data-dir '{}' --script '{}' >'{}' 2>&1",
                                            drive.string(), server.url(), (folder.path / "game").string(),
                                            (folder.path / "script").string(), (folder.path / "out").string());
    const int status = std::system(command.c_str());
    server.stop();
    const std::string out = readAll(folder.path / "out");
    for (int hole = 1; hole <= HOLES; ++hole) {
        const auto ends = [&](const char* outcome) {
            return out.find(fmt::format("hole {}: {},", hole, outcome)) != std::string::npos;
        };
        EXPECT_TRUE(ends("won") || ends("lost") || ends("stuck")) << "hole " << hole << " was not played:\n" << out;
    }
    const size_t kept = out.find(" holes=");
    ASSERT_NE(kept, std::string::npos) << out;
    EXPECT_GE(std::stoi(out.substr(kept + 7)), MOST_OF_THEM) << "the game keeps too few holes won:\n" << out;
    // A player whom the settings give no account yet keeps the holes in the game alone.
    const bool guest = out.find("expect-results " + options.dataFolder.string() +
                                ": the player is not signed in to the server") != std::string::npos;
    if (!guest) {
        EXPECT_EQ(status, 0) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(EachOne, SettingEnds, testing::ValuesIn(everyEnd()),
                         [](const testing::TestParamInfo<End>& info) {
                             return info.param.setting + (info.param.highest ? "_highest" : "_lowest");
                         });

} // namespace
