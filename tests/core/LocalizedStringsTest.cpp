// Choosing a string table and reading from it.
#include "pelmo/core/LocalizedStrings.h"
#include "pelmo/core/GameAssets.h"

#include "pelmo/core/GameSettings.h"
#include "platform/clips/Fonts.h"
#include "platform/clips/TextField.h"
#include "support/CoreFixture.h"
#include "support/LogCapture.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"

#include <gmock/gmock.h>

namespace {

class LocalizedStringsTest : public CoreFixture {
protected:
    LogCapture log;
};

TEST_F(LocalizedStringsTest, ChoosesByTagThenLanguageThenEnglish) {
    const std::array<const char*, 3> cases[] = {{"en-GB", "en", "en"},    {"de-AT", "de", "de"},
                                                {"de_DE", "de", "de-DE"}, {"ja", "ja", "ja"},
                                                {"pt-BR", "en", "en-US"}, {"", "en", "en-US"}};
    for (const auto& [tag, language, locale] : cases) {
        LocalizedStrings::init(tag);
        EXPECT_EQ(LocalizedStrings::Language(), language) << tag;
        EXPECT_EQ(LocalizedStrings::Locale(), locale) << tag;
    }
    LocalizedStrings::init("tr-TR");
    EXPECT_EQ(LocalizedStrings::toUpperCase("win"), "WİN");
    GameSettings::LocaleOverride = "fr-FR";
    LocalizedStrings::init("de-DE");
    EXPECT_EQ(LocalizedStrings::Locale(), "fr-FR");
}

// A language that the game has no texts for speaks English, and so keeps the game's own fonts: the fonts that its
// texts would want need not be installed.
TEST_F(LocalizedStringsTest, ALanguageWithoutTextsKeepsThePackagedFonts) {
    for (const char* tag : {"de-DE", "ja-JP", "ko-KR", "ru-RU"}) {
        LocalizedStrings::init(tag);
        for (const char* font : {clips::Fonts::TITLE, clips::Fonts::BODY}) {
            const auto field = make<clips::TextField>(300, 40);
            field->setTextFormat({.font = font, .size = 20});
            Util::setText(field, L["CONNECT_NOW"]);
            EXPECT_TRUE(field->embedFonts()) << tag << " " << font;
            EXPECT_EQ(field->textFormat().font, font) << tag;
        }
    }
    EXPECT_THAT(log.lines(Log::Level::Error), testing::IsEmpty());
}

TEST_F(LocalizedStringsTest, FallsBackToEnglishThenToTheKeyWithAnError) {
    LocalizedStrings::addStringsFromData(R"({"de": {"A": "%n% und %n%"}, "de-DE": {"B": ""}, "xx": {"C": "?"},
        "en": {"B": "b", "C": "c", "D_VARIANT_1": "d"}})");
    LocalizedStrings::init("de-DE");
    EXPECT_EQ(L("A", {{"n", 2}}), "2 und %n%");
    EXPECT_EQ(L["B"], "");
    EXPECT_EQ(L["C"], "c");
    EXPECT_EQ(L["D"], "d");
    EXPECT_FALSE(L.has("C"));
    EXPECT_FALSE(LocalizedStrings::isLocalized("C"));
    EXPECT_EQ(L.orKey("Sunny Links"), "Sunny Links");
    EXPECT_THAT(log.lines(Log::Level::Error), testing::IsEmpty());

    EXPECT_EQ(L["NO_SUCH_KEY"], "NO_SUCH_KEY");
    EXPECT_THAT(log.lines(Log::Level::Error), testing::ElementsAre(testing::HasSubstr("NO_SUCH_KEY")));
}

TEST_F(LocalizedStringsTest, VariantsTakeTurnsAlsoInALanguageWithoutTexts) {
    LocalizedStrings::init("nl-NL");
    for (const auto& [key, count] : {std::pair("BUTTON_TEXT_RANDOM", 6U), {"VIDEO_PLAY_BUTTON", 3U}}) {
        const std::string first = L[key];
        std::set<std::string> texts = {first};
        for (unsigned read = 1; read < count; ++read) texts.insert(L[key]);
        EXPECT_EQ(texts.size(), count) << key;
        EXPECT_EQ(L[key], first);
    }
}

TEST_F(LocalizedStringsTest, ADownloadedFileIsMergedAndABrokenOneIsNot) {
    putCachedFile("good.json", R"({"en": {"OKAY": "FORE", "OKAY_VARIANT_1": "AYE"}})");
    putCachedFile("bad.json", R"({"en": {"HOLE": "?")");
    for (const char* name : {"good.json", "bad.json", "absent.json"}) LocalizedStrings::addStringsFromFile(name);
    stepFrames(1);
    EXPECT_THAT((std::array{L["OKAY"], L["OKAY"]}), testing::UnorderedElementsAre("FORE", "AYE"));
    EXPECT_EQ(L["HOLE"], "HOLE %num%");
    // Set aside before it is read, so that the packaged texts serve until a good download comes.
    EXPECT_TRUE(log.contains("the cached bad.json is damaged"));
    EXPECT_FALSE(GameAssets::fileExists("bad.json"));
}

TEST_F(LocalizedStringsTest, RemoteStrings) {
    const std::pair<const char*, const char*> cases[] = {{"Hello", "Hello"},
                                                         {"L['HOLE']{num:5,x:2,y}", "HOLE 5"},
                                                         {"L[HOLE]{num:12:30}", "HOLE 12"},
                                                         {"L[HOLE", ""},
                                                         {"L[NO_KEY]{a:1}", ""},
                                                         {"L[HOLE]{num:5", ""}};
    for (const auto& [source, text] : cases) EXPECT_EQ(LocalizedStrings::localizeRemoteString(source), text);
}

// A server's text of a mebibyte is read in one pass, however it is made: a value that opens a placeholder and never
// closes it, a run of escapes, as many values as fit, a line of spaces.
TEST_F(LocalizedStringsTest, AMebibyteOfServerTextIsReadInOnePass) {
    constexpr int MEBIBYTE = 1 << 20;
    const std::string letters(MEBIBYTE, 'a');
    EXPECT_EQ(LocalizedStrings::localizeRemoteString("L[HOLE]{num:%" + letters + "}"), "HOLE %" + letters);
    EXPECT_EQ(LocalizedStrings::unfilledPlaceholder("5 % " + letters), "");
    EXPECT_EQ(LocalizedStrings::unfilledPlaceholder("%" + letters + "%"), "%" + letters + "%");
    EXPECT_EQ(LocalizedStrings::localizeRemoteString("L[HOLE]{" + std::string(MEBIBYTE, ',') + "num:5}"), "HOLE 5");
    std::string values = "L[HOLE]{";
    while (values.size() < MEBIBYTE) values += "num:%num%,";
    // Each value fills the placeholder in its turn and leaves it as it was, so the text has one unfilled.
    EXPECT_EQ(LocalizedStrings::localizeRemoteString(values + "}"), "");

    std::string escapes;
    while (escapes.size() < MEBIBYTE) escapes += "\\u0041";
    EXPECT_EQ(Util::unescapeMessageString(escapes), std::string(escapes.size() / 6, 'A'));
    EXPECT_EQ(Util::unescapeMessageString("\\u00e9t\\u00E9 \\u0"), "été \\u0");

    std::string spaced;
    while (spaced.size() < MEBIBYTE) spaced += "é ";
    // Cut at the first space from a quarter of a mebibyte of units, each "é " two of them and three bytes.
    EXPECT_EQ(LocalizedStrings::truncate(spaced, MEBIBYTE / 4, MEBIBYTE / 2, false),
              spaced.substr(0, 3 * MEBIBYTE / 8 + 2));
}

// A placeholder is a name between percent signs, a key capitals joined by single underscores; a percent of a number
// is neither.
TEST_F(LocalizedStringsTest, PlaceholdersAndKeysAreFoundWhereTheyShow) {
    const struct {
        const char* text;
        const char* placeholder;
        const char* key;
    } cases[] = {
        {"HOLE %num%", "%num%", ""},
        {"5 % and 6 %", "", ""},
        {"%%name%", "%name%", ""},
        {"%5x% %_a1%", "%_a1%", ""},
        {"TOURNAMENT_TITLE", "", "TOURNAMENT_TITLE"},
        {"the A_B.", "", "A_B"},
        {"A__B _A_B A_ a_B A_b", "", ""},
        {"%num HOLE_5%", "", "HOLE_5"},
        {"x1_A B2_C", "", "B2_C"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(LocalizedStrings::unfilledPlaceholder(each.text), each.placeholder) << each.text;
        EXPECT_EQ(LocalizedStrings::keyShown(each.text), each.key) << each.text;
    }
}

TEST_F(LocalizedStringsTest, TruncationCountsUnitsAndPrefersALineBreak) {
    const std::pair<const char*, const char*> cases[] = {{"abc", "abc"},
                                                         {"abc def ghi", "abc def..."},
                                                         {"abcdefgh", "abcdefgh..."},
                                                         {"abcde f\ngh", "abcde f..."},
                                                         {"ééé ééé ééé", "ééé ééé..."},
                                                         {"abcdefgh😀ij", "abcdefgh..."}};
    for (const auto& [text, cut] : cases) EXPECT_EQ(LocalizedStrings::truncate(text, 5, 9), cut);
}

} // namespace
