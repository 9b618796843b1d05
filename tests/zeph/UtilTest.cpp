// Util and Dict.
#include "zeph/Util.h"
#include "base/Json.h"
#include "zeph/Dict.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Util, WritesCountdowns) {
    // Days begin at 172800 seconds, two full days; one second less is still written as 47 hours.
    // Hours appear only when there are some, hence "2 Days 00:00". The brief form stops after the
    // day word and keeps its trailing space.
    const std::tuple<int, const char*, const char*> cases[] = {{-5, "0", "0"},
                                                               {61, "01:01", "01:01"},
                                                               {3600, "1:00:00", "1:00:00"},
                                                               {172799, "47:59:59", "47:59:59"},
                                                               {172800, "2 Days ", "2 Days 00:00"},
                                                               {2591999, "29 Many ", "29 Many 23:59:59"}};
    for (const auto& [seconds, brief, full] : cases) {
        EXPECT_EQ(Util::formatTimeRemaining(seconds, "Days", "Many"), brief);
        EXPECT_EQ(Util::formatTimeRemaining(seconds, "Days", "Many", false), full);
    }
}

TEST(Util, ChoosesTheKeyAndCountsOfATimeSpan) {
    // The lookup answers with the end of the key it was asked for and with the placeholders, so
    // one string shows both which key was chosen and which counts were filled in. A placeholder
    // that stays, as in the row for 7199, was not replaced.
    Util::setStringLookup([](const std::string& key) { return key.substr(10) + " %time%%days%/%hours%/%mins%"; });
    // Most rows sit on either side of a switch. 2332800 seconds are 27 days, and 27 / 7 rounds
    // down to 3 weeks; one second more makes it a month.
    const std::pair<int, const char*> cases[] = {{3599, "59:59"},
                                                 {3600, "HOUR 1"},
                                                 {7199, "HOUR_MINS %time%%days%/1/59"},
                                                 {86399, "HOURS 23"},
                                                 {90000, "DAY_HOUR %time%1/1/"},
                                                 {172800, "DAYS 2"},
                                                 {604800, "DAYS 7"},
                                                 {2332800, "WEEKS 3"},
                                                 {2332801, "MONTH 1"},
                                                 {31556926, "MONTHS 12"},
                                                 {31556927, "YEAR 1"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_THAT(Util::getLocalizedTimeRemainingString(seconds), testing::StartsWith(text));
    }
}

TEST(Util, FormatsNumbersForTheLocale) {
    Util::setLocale("de-DE");
    EXPECT_EQ(Util::numberFormat(1234567), "1.234.567");
    EXPECT_EQ(Util::decimalNumberFormat(2.5), "2,5");
    // The number is already a percentage, not a share of 1, and a no-break space goes before the
    // sign.
    EXPECT_EQ(Util::percentFormat(40), "40\u00A0%");
    Util::setLocale("ru-RU");
    EXPECT_EQ(Util::numberFormat(1234567), "1234567");
}

TEST(Util, TakesTextsApart) {
    EXPECT_THAT(Util::split("a  b", " "), ElementsAre("a", "b"));
    EXPECT_THAT(Util::SplitParameters("a:b:c:d", 2), ElementsAre("a", "b:c:d"));
    // The second escape decodes to a backslash, which forms a new escape with the "u0041" after
    // it, and that is decoded as well.
    EXPECT_EQ(Util::unescapeMessageString(R"(caf\u00e9 \u005cu0041)"), "café A");
    // The length is given because a string built from the literal alone would end at the zero
    // byte.
    EXPECT_EQ(Util::unescapeMessageString(R"(x\u00)"), std::string("x\0", 2));
}

TEST(Util, WrapsAngles) {
    EXPECT_EQ(Util::normalizeAngle(540), 180);
    EXPECT_EQ(Util::normalizeAngle(-540), -180);
    // Only negative angles are lifted here; one above 360 stays as it is.
    EXPECT_EQ(Util::positizeAngle(400), 400);
    // From the origin to y -1 is -90 degrees, which is returned as 270.
    EXPECT_EQ(Util::getAngleFromTwoPoints(0, 0, 0, -1), 270);
}

TEST(Dict, FallsBackThroughItsLevels) {
    const auto sheet = Dict::fromObject(*Json::parse(R"({"size": 1, "ink": 2, "log": {"size": 3, "ink": null}})"));
    sheet->setProp("log.bar.width", 4);
    EXPECT_EQ(sheet->getProp("log.missing.size"), Value(3));
    EXPECT_EQ(sheet->getProp("log.bar.width"), Value(4));
    // A null that is present counts as a value: neither the default 9 nor the outer ink of 2 takes
    // its place.
    EXPECT_TRUE(sheet->getProp("log.ink", 9).isNull());
    EXPECT_THAT(sheet->level("log.bar")->getAncestors("size"), ElementsAre(Value(1), Value(3)));
    // A path cannot lead through "size", which holds a number and not a level.
    EXPECT_THROW(sheet->getProp("size.x"), std::invalid_argument);
}

TEST(Dict, GathersValuesIntoLists) {
    Dict dict;
    dict.add("key", 0);
    // A list joins the key's values element by element and is not nested as one value.
    dict.add("key", Value::Array{1, 2});
    dict.removeOne("key", 0);
    dict.removeOne("key", 1);
    EXPECT_EQ(dict.toString(), "Dict(key:[0,2])");
}
