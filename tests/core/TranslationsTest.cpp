// Every translated table against the English one.
#include "base/Json.h"
#include "platform/Files.h"
#include "platform/Locale.h"
#include "platform/clips/Fonts.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <vector>

namespace {

struct Table {
    const char* tag;
    // Left to the English table.
    std::set<std::string> lacks;
};

Value load(const std::string& tag) {
    return Json::parseOrThrow(
        platform::Files::readText(platform::Files::packagedDir() / "strings" / (tag + ".json")).value());
}

// What code relies on in a text: its placeholders, line breaks and carets. Code fills a placeholder by its name, so a
// translation may put them in the order its grammar wants.
std::multiset<std::string> markers(const std::string& text) {
    static const std::regex MARKER(R"(%\w+%|\n|\^)");
    return {std::sregex_token_iterator(text.begin(), text.end(), MARKER), {}};
}

// The text that a singular stands beside, by the tables' conventions: KEY_SINGULAR beside KEY or KEY_PLURAL, KEY_SN
// beside KEY_PL, and one pair older than both. Nothing for a key that is no singular.
std::optional<std::string> pluralOf(const std::string& key, const Value& table) {
    if (key == "SINGLE_CARD_LEFT_TO_CLEAR") return "CARDS_LEFT_TO_CLEAR";
    if (key.ends_with("_SN")) return key.substr(0, key.size() - 3) + "_PL";
    if (!key.ends_with("_SINGULAR")) return std::nullopt;
    const std::string base = key.substr(0, key.size() - 9);
    return table.has(base + "_PLURAL") ? base + "_PLURAL" : base;
}

// The keys that an object of the text names more than once, where a reader would keep one of the texts silently.
struct RepeatedKeys : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::set<std::string>> open;
    std::vector<std::string> repeated;

    bool key(string_t& name) override {
        if (!open.back().insert(name).second) repeated.push_back(name);
        return true;
    }
    bool start_object(std::size_t) override {
        open.emplace_back();
        return true;
    }
    bool end_object() override {
        open.pop_back();
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

} // namespace

TEST(Translations, KeepTheKeysAndMarkersOfEnglishAndFitTheFonts) {
    const Value english = load("en-US");
    const Table tables[] = {{"de-DE", {}}, {"fr-FR", {}}, {"it-IT", {}}, {"es-ES", {}}};
    for (const auto& [tag, lacks] : tables) {
        const Value table = load(tag);
        EXPECT_EQ(table.size() + lacks.size(), english.size()) << tag;
        std::string everything;
        // Every key that a table lacks or has over, in every table, so that a new key is placed in one run.
        for (const auto& [key, text] : table.members()) EXPECT_TRUE(english.has(key)) << tag << " has over " << key;
        for (const auto& [key, twin] : english.members()) {
            EXPECT_EQ(table.has(key), !lacks.contains(key)) << tag << " " << key;
            if (!table.has(key)) continue;
            const std::string text = table[key].asString();
            EXPECT_EQ(table[key].size(), twin.size()) << tag << " " << key;
            EXPECT_EQ(markers(text), markers(twin.asString())) << tag << " " << key;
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
    for (const char* file : {"gophers.json", "tournaments.json"}) {
        const std::string data = platform::Files::readText(platform::Files::packagedDir() / "server" / file).value();
        size_t named = 0;
        for (std::sregex_iterator match(data.begin(), data.end(), REMOTE_KEY), end; match != end; ++match, ++named) {
            EXPECT_TRUE(english.has((*match)[1].str())) << file << " " << (*match)[1];
        }
        EXPECT_GT(named, 0u) << file;
    }
}

// What a tournament shows of the server's data is read in the player's language, not sent in English.
TEST(Translations, TournamentsAndSeasonsAreNamedByKeys) {
    const Value data = Json::parseOrThrow(
        platform::Files::readText(platform::Files::packagedDir() / "server" / "tournaments.json").value());
    std::vector<std::string> texts;
    for (const Value& theme : data["themes"].items()) {
        for (const char* field : {"title", "tagline", "description"}) texts.push_back(theme[field].asString());
    }
    for (const Value& name : data["season"]["names"].items()) texts.push_back(name.asString());
    ASSERT_GT(texts.size(), 3u);
    static const std::regex WHOLE_KEY(R"(L\[[A-Z0-9_]+\])");
    for (const std::string& text : texts) EXPECT_TRUE(std::regex_match(text, WHOLE_KEY)) << text;
}

// A text left in English reads as a fault, unless the language writes it just so: these are the words that do.
TEST(Translations, LeaveNoEnglishWhereTheLanguageHasWordsOfItsOwn) {
    const Value english = load("en-US");
    // The game's own words, names, numbers and placeholders alone.
    const std::set<std::string> everywhere = {
        "OK",           "WOW!",      "MEGA",         "BONUS",     "BONUS!",    "© 2026 Torvale", "Tolvane Pelmo",
        "Vovidozovaru", "Rudoroda",  "Ri-Zarid",     "Ri-Zarids", "Ruviz'izu", "RUVIZ'IZU!",     "VEDIVOR!",
        "DOVAVIVU",     "DOVAVIVU!", "%item% x%num%"};
    const struct {
        const char* tag;
        std::set<std::string> same;
    } tables[] = {
        {"de-DE",
         {"OKAY", "BRAVO!", "Joker", "Version", "Events", "Videos", "EVENT", "PLUS", "OFFLINE", "in %num%",
          "%count% Tickets", "%count% Ticket"}},
        {"fr-FR",
         {"SCORE", "SCORE %score%", "+ %points% POINTS", "%number% %p_icon%points", "Joker", "Notifications",
          "NOTIFICATIONS", "notifications", "OPTIONS", "Version", "scores", "PLUS", "TOTAL"}},
        {"it-IT", {"NO", "BRAVO!", "OH NO!", "Privacy", "privacy", "Top %from%%", "Top %percent%%"}},
        {"es-ES", {"ERROR", "Error", "NO", "TOTAL", "TOTAL:"}},
    };
    static const std::regex NO_WORDS(R"((%\w+%|[^A-Za-z])*)");
    for (const auto& [tag, same] : tables) {
        const Value table = load(tag);
        for (const auto& [key, twin] : english.members()) {
            if (!twin.isString() || !table.has(key) || table[key] != twin) continue;
            const std::string& text = twin.asString();
            if (std::regex_match(text, NO_WORDS) || everywhere.contains(text)) continue;
            EXPECT_TRUE(same.contains(text)) << tag << " " << key << ": " << text;
        }
    }
}

// The names of the courses, which every sign and map shows.
TEST(Translations, CourseNamesAreTranslated) {
    const Value english = load("en-US");
    const Value courses = Json::parseOrThrow(
        platform::Files::readText(platform::Files::packagedDir() / "holes" / "courses.json").value());
    for (const char* tag : {"de-DE", "fr-FR", "it-IT", "es-ES"}) {
        const Value table = load(tag);
        size_t named = 0;
        for (const auto& [id, course] : courses.members()) {
            const std::string key = course["name"].asString();
            if (!english.has(key)) continue;
            ++named;
            EXPECT_NE(table[key], english[key]) << tag << " " << key;
        }
        EXPECT_GT(named, 50u) << tag;
    }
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

// A percentage stands in each table as the language writes a number's: "5 %" with a no-break space where the
// language sets the sign apart (German, French, Spanish), "5%" where it does not, as the counters that code formats.
TEST(Translations, PercentagesTakeTheLanguagesForm) {
    static const std::regex PLACEHOLDER(R"(%\w+%)");
    // A number and the blanks between it and its sign.
    static const std::regex PERCENT(R"(\d((?:\s|\xC2\xA0)*)%)");
    for (const char* tag : {"en-US", "de-DE", "fr-FR", "it-IT", "es-ES"}) {
        const std::string form = platform::Locale::formatPercent(5, tag);
        const std::string gap = form.substr(1, form.size() - 2);
        const Value table = load(tag);
        size_t percentages = 0;
        for (const auto& [key, text] : table.members()) {
            if (!text.isString()) continue;
            const std::string filled = std::regex_replace(text.asString(), PLACEHOLDER, "5");
            std::ptrdiff_t signs = 0;
            for (std::sregex_iterator match(filled.begin(), filled.end(), PERCENT), end; match != end; ++match) {
                ++signs;
                EXPECT_EQ((*match)[1].str(), gap) << tag << " " << key << ": " << text.asString();
            }
            // A sign that follows no number is one that the form above cannot hold.
            EXPECT_EQ(std::ranges::count(filled, '%'), signs) << tag << " " << key << ": " << text.asString();
            percentages += signs;
        }
        EXPECT_GT(percentages, 5u) << tag;
    }
}

// Spanish opens an exclamation with "¡" where its sentence begins, so a word never stands before it, and that holds
// for the lines that a screen puts together from parts as well, as the new feature's "Earn awesome" and "PRIZES!".
TEST(Translations, SpanishOpensAnExclamationWhereItsSentenceBegins) {
    const Value spanish = load("es-ES");
    const auto joined = [&](std::initializer_list<std::string> keys) {
        std::string line;
        for (const std::string& key : keys) {
            const std::string part = spanish[key].asString();
            if (!part.empty()) line += (line.empty() ? "" : " ") + part;
        }
        return line;
    };
    std::vector<std::string> composed;
    for (const char* feature : {"VEDIVOR", "COLLECTION"}) {
        for (const char* line : {"COLLECT", "EARN"}) {
            const std::string base = fmt::format("{}_TUTORIAL_{}_", feature, line);
            composed.push_back(joined({base + "1", base + "2", base + "3"}));
        }
    }
    composed.push_back(
        joined({"TOKEN_TUTORIAL_SPEND_1", "TOKEN_TUTORIAL_SPEND_2", "TOKEN_TUTORIAL_SPEND_3", "TOKEN_TUTORIAL_BUY_1"}));
    // The banner of a star won in play, "STAR" beside "2!".
    composed.push_back(joined({"STAR_MESSAGE", "STAR_MESSAGE_NUM"}));
    const auto opensMidSentence = [](const std::string& text) {
        for (size_t at = text.find(" ¡"); at != std::string::npos; at = text.find(" ¡", at + 1)) {
            if (at > 0 && std::string_view(".!?:,;-\n").find(text[at - 1]) == std::string_view::npos) return true;
        }
        return false;
    };
    for (const std::string& line : composed) {
        EXPECT_FALSE(opensMidSentence(line)) << line;
        size_t opened = 0;
        for (size_t at = line.find("¡"); at != std::string::npos; at = line.find("¡", at + 1)) ++opened;
        EXPECT_EQ(opened, static_cast<size_t>(std::ranges::count(line, '!'))) << "every ! closes a ¡: " << line;
    }
    for (const auto& [key, text] : spanish.members()) {
        if (!text.isString()) continue;
        EXPECT_FALSE(opensMidSentence(text.asString())) << key << ": " << text.asString();
    }
}

// A word quoted in a text, as a button's label, stands in the language's own marks: „NOCHMAL“, «REINTENTAR», and
// never between the straight quotes of an English keyboard. An apostrophe inside a word, as in "l'acquisto", is none.
TEST(Translations, QuoteInTheLanguagesOwnMarks) {
    const auto quotesStraight = [](const std::string& text) {
        for (size_t at = text.find_first_of("'\""); at != std::string::npos; at = text.find_first_of("'\"", at + 1)) {
            const bool opens = (at == 0 || std::string_view(" (\n").find(text[at - 1]) != std::string_view::npos) &&
                               at + 1 < text.size() &&
                               std::string_view(" '\"").find(text[at + 1]) == std::string_view::npos;
            if (!opens) continue;
            const size_t closing = text.find(text[at], at + 1);
            const bool closes = closing != std::string::npos &&
                                (closing + 1 == text.size() ||
                                 std::string_view(" ,.!?:;)\n").find(text[closing + 1]) != std::string_view::npos);
            if (closes) return true;
        }
        return false;
    };
    for (const char* tag : {"de-DE", "fr-FR", "it-IT", "es-ES"}) {
        const Value table = load(tag);
        for (const auto& [key, text] : table.members()) {
            if (!text.isString()) continue;
            EXPECT_FALSE(quotesStraight(text.asString())) << tag << " " << key << ": " << text.asString();
        }
    }
}

TEST(Translations, WriteOrdinalsAndLetterCaseAsTheScreensAroundThem) {
    // Spanish puts a full stop before the letter of an ordinal: "1.º PREMIO".
    const std::regex bareOrdinal(R"(\d[º°])");
    const Value spanish = load("es-ES");
    for (const auto& [key, text] : spanish.members())
        EXPECT_FALSE(std::regex_search(text.asString(), bareOrdinal)) << key << ": " << text.asString();
    for (const char* tag : {"de-DE", "fr-FR", "it-IT", "es-ES"}) {
        const Value table = load(tag);
        // A title among titles in capitals, and a caption in the title font, which mixes cases badly.
        for (const char* key : {"MEGA_REWARD", "PLAY_FOR_FREE"}) {
            const std::string text = table[key].asString();
            EXPECT_EQ(text, platform::Locale::toUpper(text, tag)) << tag << " " << key;
        }
        // The footer's labels begin with a capital and go on in small letters.
        const std::string label = table["MAP_BUNDLE_ICON_DEFAULT"].asString();
        EXPECT_NE(label, platform::Locale::toUpper(label, tag)) << tag;
    }
}

// A text that a screen sets as a line or a heading of its own begins with a capital, after an opening mark, in every
// translation, as the lines and headings around it do. English keeps the game's own words as they stand.
TEST(Translations, LinesOfTheirOwnBeginWithACapital) {
    static const char* const LINES[] = {"BETWEEN_TOURNEY_COMING_SOON",  "BETWEEN_TOURNEY_NO_EVENT",
                                        "BETWEEN_TOURNEY_NO_EVENT_SUB", "BETWEEN_TOURNEY_TIME",
                                        "SETTINGS_GET_MORE_LIVES",      "SETTINGS_INVITE_FRIENDS",
                                        "SETTINGS_PLAY_WITH_FRIENDS",   "SETTINGS_SAVE_PROGRESS"};
    for (const char* tag : {"de-DE", "fr-FR", "it-IT", "es-ES"}) {
        const Value table = load(tag);
        for (const char* key : LINES) {
            std::string text = table[key].asString();
            for (const std::string_view mark : {"¡", "¿"}) {
                if (text.starts_with(mark)) text.erase(0, mark.size());
            }
            ASSERT_FALSE(text.empty()) << tag << " " << key;
            // The first letter, whole, in UTF-8.
            size_t length = 1;
            while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
            const std::string first = text.substr(0, length);
            EXPECT_EQ(first, platform::Locale::toUpper(first, tag))
                << tag << " " << key << ": " << table[key].asString();
        }
    }
}

// A text that counts comes with its singular in every table, under a name of the conventions above; a singular that
// the code names is in the tables with its plural, so that one forgotten in all of them fails here and not on a screen.
TEST(Translations, GiveEveryCountedTextItsSingular) {
    const Value english = load("en-US");
    std::set<std::string> singulars;
    for (const auto& [key, text] : english.members()) {
        if (const std::optional<std::string> plural = pluralOf(key, english)) {
            singulars.insert(key);
            EXPECT_TRUE(english.has(*plural)) << key << " stands beside no " << *plural;
        }
    }
    static const std::regex NAMED(R"re("([A-Z0-9_]+(_SINGULAR|_SN)|SINGLE_CARD_LEFT_TO_CLEAR)")re");
    size_t named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PELMO_SOURCE_DIR "/src/pelmo")) {
        if (!entry.is_regular_file()) continue;
        const std::string code = platform::Files::readText(entry.path()).value();
        for (std::sregex_iterator match(code.begin(), code.end(), NAMED), end; match != end; ++match, ++named) {
            const std::string key = (*match)[1];
            EXPECT_TRUE(singulars.contains(key)) << entry.path().string() << " names " << key << ", which no table has";
        }
    }
    EXPECT_GT(named, 10u);
    for (const char* tag : {"de-DE", "fr-FR", "it-IT", "es-ES"}) {
        const Value table = load(tag);
        for (const std::string& key : singulars) {
            const std::string plural = *pluralOf(key, english);
            EXPECT_EQ(table.has(key), table.has(plural)) << tag << " " << key << " beside " << plural;
        }
    }
}

// A key written twice in a table would leave one of its texts unread, and the other shown in its place; the same
// holds for every record that the game and its server read, packaged or written by hand.
TEST(Translations, EveryPackagedRecordNamesEachKeyOnce) {
    RepeatedKeys sample;
    ASSERT_TRUE(nlohmann::json::sax_parse(R"({"A": "one", "B": {"A": "two"}, "A": "three"})", &sample));
    EXPECT_THAT(sample.repeated, testing::ElementsAre("A"));

    int tables = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             platform::Files::packagedDir(), std::filesystem::directory_options::follow_directory_symlink)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::optional<std::string> text = platform::Files::readText(entry.path());
        ASSERT_TRUE(text);
        RepeatedKeys keys;
        ASSERT_TRUE(nlohmann::json::sax_parse(*text, &keys));
        EXPECT_THAT(keys.repeated, testing::IsEmpty());
        tables += entry.path().parent_path().filename() == "strings" ? 1 : 0;
    }
    EXPECT_EQ(tables, 5) << "every language's table is among them";
}
