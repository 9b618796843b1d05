// Server overrides and hole settings.
#include "pelmo/core/GameSettings.h"

#include "base/Json.h"
#include "pelmo/core/HoleSettings.h"
#include "pelmo/core/LocalStorage.h"
#include "pelmo/core/TolvanePelmo.h"
#include "pelmo/core/ports/Analytics.h"
#include "pelmo/core/ports/Downloads.h"
#include "pelmo/core/ports/HoleRules.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>

using namespace GameSettings;
using testing::ElementsAre;

namespace {

// Applies server settings, as JSON text or as values, and reads back the global settings and the
// hole objects that they change. Ports such as HoleRules, Analytics and Downloads are replaced by
// small fakes, which must be plugged in before the call that uses them; FakeRules does so in its
// constructor. The range tests draw their list of settings from the same tables that are included
// here, so a new numeric row is covered without a change to the tests.
struct FakeRules : HoleRules {
    FakeRules() { plug(*this); }
    bool hasLayout(int id) override { return layouts.contains(id); }
    bool shouldDynamicallyTuneHole(int) override { return eased; }

    std::set<int> layouts;
    bool eased = false;
};

// Each setting that holds numbers, with what it holds now.
struct NumberSetting {
    // Views a string literal made by the macro below, which lives as long as the program.
    std::string_view name;
    // Reads the setting anew at each call, so one list built at the start shows the values after
    // every later change.
    std::function<std::vector<double>()> numbers;
    Meaning::SettingKind kind; // By the setting's type.
};

template <class Setting>
void addIfNumbers(std::vector<NumberSetting>& found, std::string_view name, const Setting& setting) {
    using Meaning::SettingKind;
    // bool counts as arithmetic in C++ and has to be excluded by name. Types that match no branch,
    // such as texts, add nothing to the list.
    if constexpr (std::is_arithmetic_v<Setting> && !std::is_same_v<Setting, bool>) {
        // The closure keeps a reference, which is sound only because the settings passed in are
        // namespace variables that outlive the list.
        found.push_back({name, [&setting] { return std::vector<double>{static_cast<double>(setting)}; },
                         std::is_integral_v<Setting> ? SettingKind::WHOLE : SettingKind::REAL});
    } else if constexpr (std::is_same_v<Setting, IntList> || std::is_same_v<Setting, NumberList>) {
        found.push_back({name, [&setting] { return std::vector<double>(setting.begin(), setting.end()); },
                         std::is_same_v<Setting, IntList> ? SettingKind::WHOLES : SettingKind::REALS});
    } else if constexpr (std::is_same_v<Setting, OptionalNumberList>) {
        // An unset list reads as an empty one, so it has no number that could be out of range.
        found.push_back({name, [&setting] { return setting.value_or(NumberList()); }, SettingKind::REALS});
    }
}

std::vector<NumberSetting> numberSettings() {
    std::vector<NumberSetting> found;
// Turns each row of the table into a call: the row's name becomes both the text to look it up by
// and the variable to read. Default values fall into the ignored arguments.
#define SETTING(type, name, ...) addIfNumbers(found, #name, GameSettings::name);
// JSON settings and constants expand to nothing and stay out of the list.
#define JSON_SETTING(name, json)
#define CONSTANT(type, name, value)
#include "pelmo/core/GameSettingsTable.inc"
// Repeats the definition above token for token, which the language allows even if the macro is
// still defined. A change to one has to be made to the other.
#define SETTING(type, name, ...) addIfNumbers(found, #name, GameSettings::name);
#include "pelmo/rules/RuleSettingsTable.inc"
    return found;
}

class GameSettingsTest : public CoreFixture {
protected:
    // Holes is global, so holes left from earlier would otherwise show up in a test.
    GameSettingsTest() { Holes.clear(); }

    LogCapture log;
    FakeRules rules;
};

TEST_F(GameSettingsTest, OverridesTakeTheTypeOfTheirSetting) {
    applySettings(R"({"MaxLivesGenerated": "7.9", " Max\\Friends ": 12, "CardPoints": "many", "HoleStars": "",
        "AllowTournaments": "TRUE", "SpinEnabled": 1, "Version": 3, "VaveTint": "0xFF000000", "DrawPileCount": null,
        "StarScoreMultipliers": "1,2.5, 4,", "PowerupDropProbs": {"1": 0.9, "7": 1}, "PowerupDropOverride": [10, 5],
        "TokenStorePopular.1.popularIndex": "4", "TestIAPSkus": "a,b", "NoSuchSetting": 1,
        "FbOpenGraph": {"objects": [{"name": "life"}, {"name": "life", "id": "77"}]}})");
    // The text is read as a number and its fraction cut off, as the setting is a whole number.
    EXPECT_EQ(MaxLivesGenerated, 7);
    // The key reached its setting although it was written with spaces around it and a backslash
    // inside.
    EXPECT_EQ(MaxFriends, 12);
    EXPECT_EQ(CardPoints, 50) << "the least that a card is worth";
    EXPECT_EQ(RuleSettings::CardPoints, 50) << "the rules read the value that the server set";
    // An empty text leaves a number as it was, and so does the null given for DrawPileCount.
    EXPECT_EQ(HoleStars, 3);
    EXPECT_EQ(DrawPileCount, 30);
    // The text "TRUE" in capitals does not count as true, while the number 1 does.
    EXPECT_FALSE(AllowTournaments);
    EXPECT_TRUE(SpinEnabled);
    EXPECT_EQ(VaveTint, 0xFF000000);
    // The text is split at its commas, and the empty piece after the last one becomes 0.
    EXPECT_THAT(StarScoreMultipliers, ElementsAre(1, 2.5, 4, 0));
    // An object changes single entries by index: 1 becomes 0.9, and 7, which lies past the end of
    // the three, is ignored.
    EXPECT_THAT(PowerupDropProbs, ElementsAre(1, 0.9, 0.5));
    EXPECT_THAT(PowerupDropOverride.value(), ElementsAre(10, 5));
    // The value came as the text "4" and is stored as a number.
    EXPECT_EQ(TokenStorePopular.at(1)["popularIndex"], Value(4));
    EXPECT_THAT(TestIAPSkus, ElementsAre("a", "b"));
    // The first entry named life has no id and is passed over for the second.
    EXPECT_EQ(getFbOgIdObject(FBOG_LIFE), "77");
    EXPECT_EQ(getUrlWithVersion("a.zip"), "a.zip?version=3");
    // An address that already carries a version keeps it.
    EXPECT_EQ(getUrlWithVersion("a.zip?version=1"), "a.zip?version=1");
    EXPECT_FALSE(log.contains("exception setting"));
}

TEST_F(GameSettingsTest, ARefusedKeyIsLoggedAndTheRestStillApply) {
    // The reasons differ from key to key. PowerupDropOverride, for one, takes a JSON list in the
    // test above, but not the text "1,2" given here.
    for (const std::string key :
         {"FBOG_LIFE", "OnlineCheckURL", "PowerupDropOverride", "Nothing.here", "Holes.5.bonusCards"}) {
        // Reset in each round, so that the 9 seen below comes from this round and not from the one
        // before.
        MaxFriends = 0;
        applyVars(Value::Object{{key, "1,2"}, {"MaxFriends", 9}});
        EXPECT_TRUE(log.contains("exception setting " + key)) << key;
        EXPECT_EQ(MaxFriends, 9);
    }
    EXPECT_FALSE(PowerupDropOverride);
    EXPECT_EQ(OnlineCheckURL(), AssetsURL + "netcheck");
}

TEST_F(GameSettingsTest, TestGroupsAreReportedNotApplied) {
    struct : Analytics {
        void customEvent(const std::string& name, int, const std::string&, const std::string&, const std::string&,
                         const std::string&, const Value& details) override {
            // Joins name and details into one text, so a single comparison checks both. The key's
            // part after kontagent_ arrives as the experiment, and the group "none" sends no
            // event.
            events.push_back(name + Json::write(details));
        }
        std::vector<std::string> events;
    } analytics;
    // Must come before applySettings, which sends the event while it works through the keys.
    Analytics::plug(analytics);
    applySettings(R"({"kontagent_speed": "B", "kontagent_price": "none"})");
    EXPECT_THAT(analytics.events, ElementsAre(R"(test_group_vave{"experiment":"speed","experiment_group":"B"})"));
}

TEST_F(GameSettingsTest, StartUpReplaysTheCacheThenTheDownloadedHoles) {
    struct : Downloads {
        void getData(const std::string& name, Callback<const Bytes*> onData) override {
            const Bytes file = toBytes(R"({"holes": [{"id": 5000, "challenge": "streak"}]})");
            // The bytes are a local variable, so the pointer is good only during this call. Names
            // other than new.json get null.
            onData(name == "new.json" ? &file : nullptr);
        }
    } downloads;
    Downloads::plug(downloads);
    // The stored settings and the file that they name both describe hole 5000, with different
    // challenges. "streak" below shows that the file is applied after the stored holes.
    LocalStorage::setGameSettings(*Json::parse(R"({"HoleDataFile": "new.json", "DrawPileCount": 22,
        "holes": [{"id": 5000, "challenge": "sweeper"}]})"));
    LocalStorage::update();
    restartCore();
    EXPECT_EQ(findHole(5000)->challenge, "streak");
    // Neither description gives a draw pile, so the hole takes the 22 of the stored DrawPileCount.
    EXPECT_EQ(findHole(5000)->drawPileCount, 22);

    // Text that ends too early is logged, and the holes read before stay as they were.
    readHoleData(viewAsBytes("{\"holes\": ["));
    EXPECT_TRUE(log.contains("error parsing hole data"));
    EXPECT_EQ(findHole(5000)->challenge, "streak");
}

TEST_F(GameSettingsTest, HolesAreParsedThenOverriddenByPath) {
    applySettings(R"({"Holes.19.layouts": [10, 11], "Holes.900.challenge": "streak", "holes": [
        {"id": 19, "layouts": [1], "unlock_stars": 0, "powerup_drop": 50}, {"tutorial": "sandHazards"},
        {"id": 55, "tutorial": "flawless"}]})");
    // The path override stands before the holes in the text but is applied after them, so it
    // replaces the layouts [1] of the hole object.
    EXPECT_THAT(findHole(19)->layouts, ElementsAre(10, 11));
    // One number is spread over three shares of 100, 70 and 50 percent: 50 gives 50, 35 and 25.
    EXPECT_THAT(findHole(19)->powerupDrop.value(), ElementsAre(50, 35, 25));
    // The second hole object has no id and takes the one after its predecessor, 20.
    EXPECT_FALSE(findHole(20)->powerupDrop);
    EXPECT_EQ(findHole(19)->unlockStars, 40);
    EXPECT_EQ(findHole(20)->unlockStars, 0);
    EXPECT_EQ(findHole(55)->unlockStars, 110);
    EXPECT_EQ(findHole(900)->challenge, "streak");
    // A hole's tutorial also writes the hole's number into a global setting: 20 for sandHazards
    // here, 55 for flawless below.
    EXPECT_EQ(ShowHazardTutorialAtHoles[1], 20);
    EXPECT_EQ(FlawlessTutorialHole, 55);
}

TEST_F(GameSettingsTest, ModifyingAHoleKeepsItsGameAndResetsItsExtras) {
    applySettings(R"({"holes": [{"id": 4, "layouts": [1, 2], "challenge": "streak", "draw_pile_count": 12,
        "bonus_cards": [8], "powerup_drop": 100, "tutorial": "Joker"}]})");
    // Held across the change on purpose: modifyHoles alters this same object, so references held
    // elsewhere see the new values.
    const Ref<HoleSettings> hole = findHole(4);
    EXPECT_THAT(hole->bonusCards(), ElementsAre(8));

    modifyHoles(*Json::parse(R"({"4": {"star_criteria": [1, 2, 3]}, "1000011": {"layouts": [3]}})"));
    // Layouts and challenge are not in the modification and stay. The draw pile, bonus cards,
    // powerup drop and tutorial are not in it either, but fall back to their defaults.
    EXPECT_THAT(hole->layouts, ElementsAre(1, 2));
    EXPECT_EQ(hole->challenge, "streak");
    EXPECT_THAT(hole->starCriteria, ElementsAre(1, 2, 3));
    EXPECT_EQ(hole->drawPileCount, 30);
    EXPECT_THAT(hole->bonusCards(), ElementsAre(1, 2, 3));
    EXPECT_EQ(getPowerupDropModifierForHole(4), 0);
    EXPECT_EQ(hole->tutorial, "");
    // A number without a hole so far gets a new one.
    EXPECT_THAT(findHole(1000011)->layouts, ElementsAre(3));
}

TEST_F(GameSettingsTest, TheHelperPoolFollowsUnlocksAndEasing) {
    LuckyBounceUnlocksAtHole = 55;
    EXPECT_THAT(HoleSettings(2).bonusCards(), ElementsAre());
    EXPECT_THAT(HoleSettings(60).bonusCards(), ElementsAre(1, 2, 3, 5));
    rules.eased = true;
    // Each weight says how often the helper at the same place in the pool 1, 2, 3, 5 is entered: 0
    // and -1 leave out 1 and 3, 2 enters 2 twice, and 1 enters 5 once.
    ConditionalTuningCritterCardWeighting = {0, 2, -1, 1};
    EXPECT_THAT(HoleSettings(60).bonusCards(), ElementsAre(2, 2, 5));
}

TEST_F(GameSettingsTest, VerifyingLeavesOnlyLayoutsThatLoad) {
    rules.layouts = {7};
    applySettings(R"({"holes": [{"id": 1, "layouts": [3, 7, 4]}, {"id": 2, "layouts": [3]}]})");
    // Hole 1 has a loadable layout among others and keeps just that one. Hole 2 loses its only
    // layout and hole 3 has no data, so both get a layout that loads.
    for (const int id : {1, 2, 3}) {
        verifyHoleData(id);
        EXPECT_THAT(findHole(id)->layouts, ElementsAre(7)) << id;
        EXPECT_EQ(findHole(id)->challenge, "clearTab");
        EXPECT_EQ(findHole(id)->drawPileCount, 30);
    }
    EXPECT_TRUE(log.contains("invalid layout 4 for hole 1"));

    // In this environment hole 4 gets the placeholder although layout 7 could still be loaded.
    // Hole 5 gets it in prod because no layout is left.
    TolvanePelmo::Environment = "qa1";
    verifyHoleData(4);
    TolvanePelmo::Environment = "prod";
    rules.layouts.clear();
    verifyHoleData(5);
    for (const int id : {4, 5}) EXPECT_THAT(findHole(id)->layouts, ElementsAre(PLACEHOLDER_LAYOUT)) << id;
}

// Every setting that holds numbers has a meaning whose range holds its default, and whatever number a settings object
// gives it, at the ends of every type, as a text or in a list of any length, the setting ends within that range.
TEST_F(GameSettingsTest, EverySettingOfNumbersStaysWithinWhatItMeans) {
    const std::vector<NumberSetting> settings = numberSettings();
    // Guards against tables that expand to nothing, with which the loops below would pass without
    // checking anything.
    ASSERT_GT(settings.size(), 150u);
    for (const NumberSetting& setting : settings) {
        const std::optional<Meaning::Range> range = rangeOf(setting.name);
        // Ends the test on failure, because the range is dereferenced further down.
        ASSERT_TRUE(range) << setting.name << " has no range";
        EXPECT_EQ(Meaning::kindOfSetting(setting.name), setting.kind) << setting.name << " holds another kind";
        for (const double number : setting.numbers()) EXPECT_TRUE(range->holds(number)) << setting.name;
    }
    // Far more items than a list may hold, so the cap on length is tried together with the range.
    const Value::Array manyExtremes(1000, Value(-1e308));
    // The ends of the signed and unsigned 32-bit integers, numbers near the limit of a double, and
    // a text whose number is beyond even that.
    for (const Value& given : {Value(2147483647), Value(-2147483648.0), Value(1e308), Value(-1e308),
                               Value("4294967295"), Value("-1e400"), Value(manyExtremes)}) {
        Value object = Value::Object();
        for (const NumberSetting& setting : settings) object.set(setting.name, given);
        applyVars(object);
        // All settings are read only after all were applied, so a setting that changes another one
        // is caught too.
        for (const NumberSetting& setting : settings) {
            const std::vector<double> numbers = setting.numbers();
            EXPECT_LE(numbers.size(), MOST_LIST_ITEMS) << setting.name;
            for (const double number : numbers) {
                EXPECT_TRUE(rangeOf(setting.name)->holds(number))
                    << setting.name << " = " << number << " from " << Json::write(given).substr(0, 20);
            }
        }
    }
    // An entry set by its path is bounded as the whole list is.
    StarScoreMultipliers = {1, 2, 5};
    GreatShotCount = {14};
    // Only the named entry moves: 1e9 comes down to 100 and -5 up to 1, while the neighbours 1 and
    // 5 stay.
    applyVars(Value::Object{{"StarScoreMultipliers.1", 1e9}, {"GreatShotCount.0", -5}});
    EXPECT_THAT(StarScoreMultipliers, ElementsAre(1, 100, 5));
    EXPECT_THAT(GreatShotCount, ElementsAre(1));
}

// A hole's settings, from a hole object or a path of an override, hold no number that the hole cannot mean: a draw
// pile of no more than two decks (none or fewer is the setting's), a par of nine at most, stars and scores that the
// holes can give, eight weights, percentages.
TEST_F(GameSettingsTest, AHolesNumbersStayWithinWhatTheyMean) {
    const Value::Array manyLarge(1000, Value(2147483647));
    // Written out as text first, so the numbers pass through the JSON parser as those from a
    // server do.
    applySettings(Json::write(
        Value::Object{{"holes", Value::Array{Value::Object{{"id", 12},
                                                           {"layouts", manyLarge},
                                                           {"challenge_param", -2147483648.0},
                                                           {"unlock_stars", 2147483647},
                                                           {"star_criteria", Value::Array{-1, 1e300, 5}},
                                                           {"draw_pile_count", 2147483647},
                                                           {"bonus_cards", Value::Array{2147483647, 0, 3, -1}},
                                                           {"powerup_probs", manyLarge},
                                                           {"powerup_drop", 2147483647}},
                                             Value::Object{{"id", 13}, {"draw_pile_count", -2147483648.0}}}}}));
    const Ref<HoleSettings> hole = findHole(12);
    EXPECT_EQ(hole->layouts.size(), 9u);
    EXPECT_EQ(hole->layouts.front(), 9999);
    EXPECT_EQ(hole->challengeParam, 0);
    EXPECT_EQ(hole->unlockStars, 599994);
    EXPECT_THAT(hole->starCriteria, ElementsAre(0, 100000000, 5));
    EXPECT_EQ(hole->drawPileCount, 104);
    // Unlike the other lists, this one drops what is out of range instead of moving it to the
    // nearest end: of 2147483647, 0, 3 and -1 only 3 is left.
    EXPECT_THAT(hole->bonusCards(), ElementsAre(3));
    EXPECT_EQ(hole->powerupProbs->size(), 8u);
    EXPECT_EQ(hole->powerupProbs->front(), 1000);
    EXPECT_EQ(hole->powerupDropModifier, 100);
    EXPECT_THAT(hole->powerupDrop.value(), ElementsAre(100, 70, 50));
    // The lowest int ends at 0, which means that the hole sets no pile of its own; verifying then
    // puts in the general DrawPileCount.
    EXPECT_EQ(findHole(13)->drawPileCount, 0);
    verifyHoleData(13);
    EXPECT_EQ(findHole(13)->drawPileCount, DrawPileCount);

    // An objective's number is points to score, or cards played or drawn in a row, of which a hole has two decks.
    for (const auto& [challenge, given, expected] : {std::tuple{"noDiamonds", 1e8, 104},
                                                     {"noDiamonds", 104.0, 104},
                                                     {"drawLimit", 105.0, 104},
                                                     {"sweeper", -1.0, 0},
                                                     {"getScore", 2147483647.0, 100'000'000},
                                                     {"getScore", 105.0, 105}}) {
        applySettings(Json::write(Value::Object{
            {"holes", Value::Array{Value::Object{{"id", 12}, {"challenge", challenge}, {"challenge_param", given}}}}}));
        EXPECT_EQ(findHole(12)->challengeParam, expected) << challenge << " " << given;
    }

    applySettings(R"({"Holes.12.drawPileCount": 2147483647, "Holes.13.drawPileCount": -5, "Holes.14.unlockStars": -1,
        "Holes.12.powerupDrop.0": 1e9, "Holes.12.layouts": "1,2,3,4,5,6,7,8,9,10,11"})");
    // The reference was taken before hole 12 was parsed again several times, and still shows the
    // current values.
    EXPECT_EQ(hole->drawPileCount, 104);
    EXPECT_EQ(findHole(13)->drawPileCount, 0);
    EXPECT_EQ(findHole(14)->unlockStars, 0);
    EXPECT_EQ(hole->powerupDrop->front(), 100);
    // Eleven layouts given as a text are cut to nine, as the long list was above.
    EXPECT_EQ(hole->layouts.size(), 9u);
}

} // namespace
