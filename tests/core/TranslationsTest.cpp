// Every translated table against the English one.
#include "base/Json.h"
#include "platform/Files.h"
#include "platform/clips/Fonts.h"

#include <gmock/gmock.h>
#include <regex>

namespace {

struct Table {
    const char* tag;
    // Left to the English table.
    std::set<std::string> lacks;
    // Whether a sentence keeps the English order of its placeholders.
    bool keepsOrder = false;
};

const std::set<std::string> UNTRANSLATED = {"DEFAULT_POWERUP_INFO_DESCRIPTION", "TOURNAMENT_PRIZE_COUNT",
                                            "TOURNAMENT_PRIZE_PERCENT_TOP", "TOURNAMENT_PRIZE_POINTS",
                                            "TOURNAMENT_PRIZE_TALLY"};

Value load(const std::string& tag) {
    return Json::parseOrThrow(
        platform::Files::readText(platform::Files::packagedDir() / "strings" / (tag + ".json")).value());
}

// What code relies on in a text: its placeholders, line breaks and carets, in their order.
std::vector<std::string> markers(const std::string& text) {
    static const std::regex MARKER(R"(%\w+%|\n|\^)");
    return {std::sregex_token_iterator(text.begin(), text.end(), MARKER), {}};
}

std::multiset<std::string> unordered(const std::vector<std::string>& markers) {
    return {markers.begin(), markers.end()};
}

} // namespace

TEST(Translations, KeepTheKeysAndMarkersOfEnglishAndFitTheFonts) {
    const Value english = load("en-US");
    const Table tables[] = {{"de-DE", UNTRANSLATED, true},
                            {"fr-FR", UNTRANSLATED},
                            {"it-IT", UNTRANSLATED},
                            {"es-ES", {"DEFAULT_POWERUP_INFO_DESCRIPTION"}}};
    for (const auto& [tag, lacks, keepsOrder] : tables) {
        const Value table = load(tag);
        EXPECT_EQ(table.size() + lacks.size(), english.size()) << tag;
        std::string everything;
        for (const auto& [key, twin] : english.members()) {
            ASSERT_EQ(table.has(key), !lacks.contains(key)) << tag << " " << key;
            if (!table.has(key)) continue;
            const std::string text = table[key].asString();
            EXPECT_EQ(table[key].size(), twin.size()) << tag << " " << key;
            if (keepsOrder) {
                EXPECT_EQ(markers(text), markers(twin.asString())) << tag << " " << key;
            } else {
                EXPECT_EQ(unordered(markers(text)), unordered(markers(twin.asString()))) << tag << " " << key;
            }
            EXPECT_EQ(text.empty(), twin.asString().empty()) << tag << " " << key;
            everything += text;
        }
        std::erase(everything, '\n');
        for (const char* font : {"Cherry Bomb", "League Spartan"}) {
            EXPECT_TRUE(clips::Fonts::hasGlyphs(font, everything)) << tag << " " << font;
        }
    }
}

// The server writes some of its texts as string keys, in the form L[KEY]{name:value}, for the client to look up.
TEST(Translations, HoldEveryKeyThatTheServersTextsName) {
    const Value english = load("en-US");
    static const std::regex REMOTE_KEY(R"(L\[([A-Z0-9_]+)\])");
    size_t named = 0;
    for (const char* file : {"gophers.json"}) {
        const std::string data = platform::Files::readText(platform::Files::packagedDir() / "server" / file).value();
        for (std::sregex_iterator match(data.begin(), data.end(), REMOTE_KEY), end; match != end; ++match, ++named) {
            EXPECT_TRUE(english.has((*match)[1].str())) << file << " " << (*match)[1];
        }
    }
    EXPECT_GT(named, 0u);
}

// A French "!", "?" or ":" stands behind a space that no line may break.
TEST(Translations, FrenchPunctuationDoesNotWrapOntoALineOfItsOwn) {
    const Value french = load("fr-FR");
    for (const auto& [key, text] : french.members()) {
        if (!text.isString()) continue;
        const std::string& words = text.asString();
        for (size_t at = words.find(' '); at != std::string::npos; at = words.find(' ', at + 1)) {
            const bool loose = at > 0 && words[at - 1] != ' ' && at + 1 < words.size() &&
                               std::string_view("!?:").find(words[at + 1]) != std::string_view::npos;
            EXPECT_FALSE(loose) << key;
        }
    }
}
