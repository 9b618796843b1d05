// The string tables, the choice among them, and the lookup.
#include "pelmo/core/LocalizedStrings.h"
#include "base/Immortal.h"

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "pelmo/core/GameAssets.h"
#include "pelmo/core/GameSettings.h"
#include "pelmo/core/TextMeanings.h"
#include "platform/Locale.h"
#include "platform/Random.h"
#include "platform/clips/Library.h"
#include "zeph/Util.h"
#include "zeph/UtilDisplay.h"
#include "zeph/console/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

namespace {

// Turns keys into texts in the player's language, with English behind it. LocalizedStrings::init
// picks a table from the requested locale, gathers its variants and hands lookups and fonts to the
// lower layers, so it has to run before they ask for texts. Tables are read on first use and then
// stay in memory, where server strings and the turns of variants change them in place. Lookups try
// the chosen table, then English; remote strings take the same path and have their placeholders
// filled afterwards.
constexpr std::string_view ENGLISH = "en-US";
// Each has its table in strings/TAG.json; one without a file starts empty.
constexpr std::string_view LOCALES[] = {ENGLISH, "de-DE", "fr-FR", "ja-JP", "ru-RU",
                                        "nl-NL", "es-ES", "it-IT", "ko-KR"};
constexpr size_t LANGUAGE_LENGTH = 2;

// "PLAY_VARIANT_2" is a variant of "PLAY"; they take turns in the list under "PLAY_VARIANTS".
constexpr std::string_view VARIANT_MARK = "_VARIANT_";
constexpr const char* VARIANT_KEY = "_VARIANTS";

// The font that stands in for every other in a language whose letters ours lack.
constexpr struct {
    std::string_view language;
    const char* font;
    bool embedded;
} FONT_MAP[] = {{"ja", "07TetsubinGothic", false}, {"ko", "InterparkGothic B", false}, {"ru", "Impact", true}};

// Until init has run, the table pointer is null and current() answers with English. It points into
// the map of loaded tables, whose elements stay where they are when others are added.
struct Chosen {
    std::string language;
    // Either a full tag or two letters: "de-AT" has no table of its own, so this becomes "de",
    // which findTable resolves to "de-DE".
    std::string tableKey;
    // The tag that was asked for, which may have no table.
    std::string caseRules{ENGLISH};
    Value* chosenTable = nullptr;
};

Chosen& chosen() {
    return immortal<Chosen>();
}

// A missing file gives an empty table without a word; a broken one is logged and gives an empty
// table too. findTable keeps either result, so the file is not read again.
Value loadTable(std::string_view tag) {
    const std::optional<std::string> text = GameAssets::readPackagedText(fmt::format("strings/{}.json", tag));
    std::string problem;
    std::optional<Value> table = text ? Json::parse(*text, &problem) : Value::Object();
    if (!table) Console::error("error parsing strings " + problem);
    return std::move(table).value_or(Value::Object());
}

// The tables read so far, by tag, with what the server and the rotation of variants have changed in them.
struct Loaded {
    std::map<std::string_view, Value> tables;
};

// By its tag or its two letters; null for a locale that the game does not know.
Value* findTable(std::string_view key) {
    std::map<std::string_view, Value>& loaded = immortal<Loaded>().tables;
    for (const std::string_view tag : LOCALES) {
        if (key != tag && key != tag.substr(0, LANGUAGE_LENGTH)) continue;
        // The map's keys are views, so it is keyed by the tag from LOCALES, a literal that lasts,
        // and not by the caller's key, which may be gone after the call.
        if (!loaded.contains(tag)) loaded[tag] = loadTable(tag);
        return &loaded[tag];
    }
    return nullptr;
}

Value& english() {
    return *findTable(ENGLISH);
}

Value& current() {
    return chosen().chosenTable ? *chosen().chosenTable : english();
}

// The first variant starts the list, with the key's own text behind it: "PLAY" = "Play" and
// "PLAY_VARIANT_2" = "Go" give "PLAY_VARIANTS" = ["Go", "Play"]. Later variants are inserted into
// that list.
void addVariant(Value& table, const std::string& base, const Value& text) {
    const std::string listKey = base + VARIANT_KEY;
    if (!table[listKey].isSet()) {
        table.set(listKey, Value::Array{text});
        if (table[base].asBool()) table.edit(listKey).push(table[base]);
    } else if (table[listKey].isArray()) {
        Value::Array& list = table.edit(listKey).editItems();
        // Variants are collected again after server strings arrive and on some English lookups;
        // without this check each round would add the same texts once more.
        if (std::ranges::find(list, text) != list.end()) return;
        // A random place, so that the turns need not follow the order of the keys.
        list.insert(list.begin() + toInt(platform::Random::next() * list.size()), text);
    } else {
        Console::warning("Variants collision with " + listKey + "; Cannot use variants");
    }
}

void collectVariants(Value& table) {
    // Adding lists on the way is safe: the members are a map.
    for (const auto& [key, text] : table.members()) {
        std::vector<std::string> pieces = Text::split(key, VARIANT_MARK);
        // "PLAY_VARIANT_2" splits into "PLAY" and "2". A key without the mark, or with something
        // other than a number after it, is an ordinary text; that includes the "PLAY_VARIANTS"
        // list itself.
        if (pieces.size() < 2 || !parseNumber(pieces.back())) continue;
        pieces.pop_back();
        addVariant(table, Text::join(pieces, "_"), text);
    }
}

// Takes the key's next variant, when it has any.
const Value& readRotating(Value& table, std::string_view key) {
    const std::string listKey = std::string(key) + VARIANT_KEY;
    if (table[listKey].items().empty()) return table[key];
    Value::Array& list = table.edit(listKey).editItems();
    // The front moves to the back and is returned: [A, B, C] becomes [B, C, A] and gives A, and
    // the next read gives B. Every read therefore changes the table, and the returned reference
    // may show another text after the next read of the same key.
    std::rotate(list.begin(), list.begin() + 1, list.end());
    return list.back();
}

// The order matters: the chosen table with its variants, then the plain English text, then English
// variants. When another language is chosen, init leaves the English variants uncollected, so they
// are gathered here on demand.
const Value& lookUp(std::string_view key) {
    if (const Value& own = readRotating(current(), key); own.isSet()) return own;
    if (english()[key].isSet()) return english()[key];
    // A key may have variants but no text of its own.
    if (english().has(fmt::format("{}{}1", key, VARIANT_MARK))) collectVariants(english());
    return readRotating(english(), key);
}

struct Reported {
    std::set<std::string> keys;
};

const Value& lookUpOrReport(std::string_view key) {
    const Value& text = lookUp(key);
    // Once a key, because some texts are read on every frame.
    std::set<std::string>& reported = immortal<Reported>().keys;
    // The key is recorded only when its text is missing, because the second condition is not
    // evaluated otherwise.
    if (!text.isSet() && reported.emplace(key).second) Console::error(fmt::format("missing string \"{}\"", key));
    return text;
}

// Fills the first occurrence only, so a text with "%n%" twice needs two placeholders named n.
std::string fillPlaceholder(std::string text, std::string_view name, std::string_view value) {
    return Text::replaceFirst(std::move(text), fmt::format("%{}%", name), value);
}

void chooseTable(const std::string& tag) {
    chosen().language = tag.substr(0, LANGUAGE_LENGTH);
    // "fr-FR" is found as it stands, "fr-CA" falls back to "fr", and a language without any table
    // ends at English below.
    chosen().tableKey = findTable(tag) ? tag : chosen().language;
    if (!findTable(chosen().tableKey)) {
        chosen().language = ENGLISH.substr(0, LANGUAGE_LENGTH);
        chosen().tableKey = ENGLISH;
    }
    chosen().chosenTable = findTable(chosen().tableKey);
    // An empty table is replaced by English, but language and tableKey keep the player's choice.
    // This has to precede the collecting, so that the variants gathered are those of the table in
    // use.
    if (chosen().chosenTable->size() == 0) chosen().chosenTable = &english();
    collectVariants(*chosen().chosenTable);
}

// Tells the floors below, which cannot ask, how to read, format and draw texts.
void connectTextUtilities() {
    // This lookup gives the key itself for a missing text, while the one for clips below gives
    // nothing, so the clip library can tell the difference.
    Util::setStringLookup([](const std::string& key) { return L[key]; });
    Util::setLocale(chosen().tableKey);
    clips::Library::setStringLookup([](const std::string& key) {
        const Value& text = lookUpOrReport(key);
        return text.isSet() ? std::optional(text.asString()) : std::nullopt;
    });
    Util::setTextLocale(chosen().tableKey);
    Util::addSystemFontMapping("Futura Std", {"Futura"});
    // A language without texts of its own speaks English, in the game's own fonts.
    if (chosen().chosenTable == &english()) return;
    for (const auto& row : FONT_MAP) {
        if (row.language == chosen().language) Util::addFontMapping("*", row.font, row.embedded);
    }
}

// In 16-bit units; -1 when there is none. Each stretch of the text is counted once, so a long text with many such
// characters costs no more than its length.
int findFrom(std::string_view text, char wanted, int start) {
    int position = 0;
    size_t counted = 0;
    for (size_t at = text.find(wanted); at != text.npos; at = text.find(wanted, at + 1)) {
        // Here `at` and `counted` are byte offsets, while `position` counts 16-bit units; the two
        // drift apart as soon as the text has letters outside ASCII.
        position += Text::length(text.substr(counted, at - counted));
        counted = at;
        if (position >= start) return position;
    }
    return -1;
}

// Spelled out as ASCII ranges, so the result does not depend on the C locale, and bytes of
// accented or Asian letters do not count.
bool isWordCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_';
}

// Fills the placeholders of the text in one pass, each "%name%" with the next value given for that name, in the order
// given. A value is not read again for placeholders of its own, so the result is never longer than the text and the
// values together.
std::string fillInOnePass(std::string_view text,
                          const std::map<std::string, std::deque<std::string>, std::less<>>& values) {
    // How many values each name has used up. The keys are views into `text`, which outlives the
    // map.
    std::map<std::string_view, size_t> used;
    std::string filled;
    filled.reserve(text.size());
    size_t from = 0;
    for (size_t open = text.find('%'); open != text.npos; open = text.find('%', from)) {
        const size_t close = text.find('%', open + 1);
        if (close == text.npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto given = values.find(name);
        // A name whose values are used up is treated like an unknown one, and its placeholder
        // stays in the text.
        if (given == values.end() || used[name] == given->second.size()) {
            // Not a placeholder that a value fills: its closing sign may open the next one.
            filled.append(text.substr(from, close - from));
            // Continuing at the closing sign, not after it: in "50% of %n%" the first pair
            // encloses " of ", which is no name, and the second sign then opens "%n%". With n = 3
            // the result is "50% of 3".
            from = close;
            continue;
        }
        filled.append(text.substr(from, open - from)).append(given->second[used[name]++]);
        from = close + 1;
    }
    filled.append(text.substr(std::min(from, text.size())));
    return filled;
}

// Reads the form L["KEY"]{name:value,name:value}, where the braces may be absent. Nothing is
// returned when a bracket or brace does not close, the key has no text, or a placeholder stays
// unfilled.
std::optional<std::string> readRemoteString(const std::string& source) {
    const size_t keyEnd = source.find(']');
    if (keyEnd == source.npos) return std::nullopt;
    // Callers have checked that the source starts with "L[", so the bracket found is at index 2 or
    // later and the length cannot wrap below zero.
    std::string key = source.substr(2, keyEnd - 2);
    std::erase_if(key, [](char character) { return character == '"' || character == '\''; });
    const Value& words = lookUp(key);
    if (!words.isSet()) return std::nullopt;
    std::string text = words.asString();

    if (const size_t open = source.find('{'); open != source.npos) {
        const size_t close = source.find('}', open);
        if (close == source.npos) return std::nullopt;
        std::map<std::string, std::deque<std::string>, std::less<>> values;
        for (const std::string& pair : Text::split(source.substr(open + 1, close - open - 1), ",")) {
            const std::vector<std::string> parts = Text::split(pair, ":");
            // A repeated name queues its values: {n:1,n:2} turns "%n% of %n%" into "1 of 2". A
            // piece without a colon is passed over.
            if (parts.size() >= 2) values[parts[0]].push_back(parts[1]);
        }
        text = fillInOnePass(text, values);
    }
    // Checked even when no values came along, so a text that needs them is refused, not shown with
    // its raw "%name%".
    if (!LocalizedStrings::unfilledPlaceholder(text).empty()) return std::nullopt;
    return text;
}

} // namespace

// A missing text is logged once and the key itself is shown in its place.
std::string LocalizedStrings::operator[](std::string_view key) const {
    return lookUpOrReport(key).asString(key);
}

std::string LocalizedStrings::operator()(std::string_view key, std::initializer_list<Placeholder> placeholders) const {
    std::string text = (*this)[key];
    // Filled one after another, so a value that contains "%other%" can itself be filled by a later
    // placeholder, unlike in fillInOnePass.
    for (const auto& [name, value] : placeholders)
        text = fillPlaceholder(std::move(text), name, placeholderText(value));
    return text;
}

std::string LocalizedStrings::placeholderText(const Value& value) {
    if (!value.isNumber()) return value.asString();
    const double number = value.asNumber();
    // Whole numbers below the limit fit an int64_t exactly, so the cast loses nothing. Fractions,
    // infinities and larger numbers keep their plain text form.
    const bool whole = std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 1e15;
    return whole ? Util::numberFormat(static_cast<int64_t>(number)) : value.asString();
}

// The same fallback to the key as operator[], but a missing text is not logged.
std::string LocalizedStrings::orKey(std::string_view key) const {
    return lookUp(key).asString(key);
}

const Value& LocalizedStrings::list(std::string_view key) const {
    return lookUp(key);
}

// Looks at the chosen table alone: a key that exists only in English gives false, although a
// lookup would find its text.
bool LocalizedStrings::has(std::string_view key) const {
    return current().has(key);
}

void LocalizedStrings::init(std::string locale) {
    if (locale.empty()) locale = GameSettings::DefaultLocale;
    // The override comes last, so it wins over both the argument and the default.
    if (!GameSettings::LocaleOverride.empty()) locale = GameSettings::LocaleOverride;
    // "de_AT" becomes "de-AT", the form that the tags in LOCALES have. Upper-casing follows this
    // tag even when the texts come from another table.
    chosen().caseRules = Text::replaceFirst(std::move(locale), "_", "-");
    chooseTable(chosen().caseRules);
    connectTextUtilities();
}

const std::string& LocalizedStrings::Language() {
    return chosen().language;
}

const std::string& LocalizedStrings::Locale() {
    return chosen().tableKey;
}

bool LocalizedStrings::isLocalized(std::string_view propname) {
    // Compares addresses: when English is the table in use, every key counts as localized, even
    // one without a text.
    return &current() == &english() || current()[propname].isSet();
}

void LocalizedStrings::addString(std::string_view locale, std::string_view propname, std::string value) {
    // A key over the size limit is dropped, while a long text is cut and kept. A locale without a
    // table is ignored.
    if (propname.size() > TextMeaning::CODE) return;
    TextMeaning::bound(value, TextMeaning::TABLE_TEXT);
    if (Value* table = findTable(locale)) table->set(propname, std::move(value));
}

void LocalizedStrings::addStringsFromData(std::string_view data) {
    if (data.empty()) return;
    std::string problem;
    const std::optional<Value> file = Json::parse(data, &problem);
    if (!file) return Console::error("error parsing strings " + problem);

    for (const auto& [locale, strings] : file->members()) {
        Value* table = findTable(locale);
        if (!table) continue;
        for (const auto& [key, text] : strings.members()) {
            if (key.size() > TextMeaning::CODE) continue;
            // Only strings are measured and cut; lists and other values go into the table as they
            // come.
            const bool tooLong = text.isString() && text.asString().size() > TextMeaning::TABLE_TEXT;
            table->set(key, tooLong ? Value(TextMeaning::within(text.asString(), TextMeaning::TABLE_TEXT)) : text);
        }
    }
    // New variants of the chosen table join their lists here. English ones, when another language
    // is chosen, wait until lookUp needs them.
    collectVariants(current());
}

// A downloaded file that is not a table of tables of texts is set aside.
void LocalizedStrings::addStringsFromFile(const std::string& filename) {
    // The name is captured by value, so it is still there if the callback runs after this method
    // has returned.
    GameAssets::getTextAsset(filename, [filename](const std::string* data) {
        if (!data) return;
        const std::optional<Value> file = Json::parse(*data);
        const bool tables = file && file->isObject() && std::ranges::all_of(file->members(), [](const auto& member) {
                                return member.second.isObject() &&
                                       std::ranges::all_of(member.second.members(),
                                                           [](const auto& text) { return text.second.isString(); });
                            });
        if (tables) return addStringsFromData(*data);
        if (!GameAssets::setAsideCached(filename, "not a table of texts for each language")) {
            Console::error(fmt::format("the strings file {} is not a table of texts for each language", filename));
        }
    });
}

// A source without the "L[" prefix is plain text and comes back unchanged. One that cannot be read
// is logged and gives an empty text.
std::string LocalizedStrings::localizeRemoteString(const std::string& source) {
    if (!source.starts_with("L[")) return source;
    const std::optional<std::string> text = readRemoteString(source);
    if (!text) Console::error("Failure to parse Remote Localized String " + Text::quoted(source));
    return text.value_or("");
}

// Tells whether localizeRemoteString would have something to show, without logging a failure.
bool LocalizedStrings::showsRemoteString(const std::string& source) {
    if (!source.starts_with("L[")) return !source.empty();
    const std::optional<std::string> text = readRemoteString(source);
    return text && !text->empty();
}

// One pass: a run of word characters that does not close is passed over whole.
std::string LocalizedStrings::unfilledPlaceholder(std::string_view text) {
    for (size_t open = text.find('%'); open != text.npos; open = text.find('%', open)) {
        size_t end = open + 1;
        // A name cannot start with a digit, so "%20%" is no placeholder, while "50% off %name%"
        // gives "%name%".
        const bool named = end < text.size() && isWordCharacter(text[end]) && !(text[end] >= '0' && text[end] <= '9');
        while (named && end < text.size() && isWordCharacter(text[end])) ++end;
        if (named && end < text.size() && text[end] == '%') return std::string(text.substr(open, end - open + 1));
        // `end` is past `open`, so the search moves on. It may rest on a percent sign, which then
        // gets its chance to open a name: "%%n%" gives "%n%".
        open = end;
    }
    return "";
}

// Finds a word in the text that looks like a string key: "Press PLAY_NOW!" gives "PLAY_NOW".
// Capitals alone are not enough, so "OK" passes as ordinary text, as does a word with a trailing
// or doubled underscore.
std::string LocalizedStrings::keyShown(std::string_view text) {
    for (size_t start = 0; start < text.size();) {
        if (!isWordCharacter(text[start])) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < text.size() && isWordCharacter(text[end])) ++end;
        const std::string_view word = text.substr(start, end - start);
        const bool capitals = std::ranges::all_of(word, [](char character) {
            return character == '_' || (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9');
        });
        if (capitals && word.front() >= 'A' && word.front() <= 'Z' && word.back() != '_' &&
            word.find('_') != word.npos && word.find("__") == word.npos)
            return std::string(word);
        start = end;
    }
    return "";
}

// Searches the chosen table backwards, from text to key, and so walks all of it on each call.
// Several keys may share one translation; the shortest English original wins, and of equal lengths
// the first. Without a match the text comes back as it was.
std::string LocalizedStrings::inEnglish(std::string_view text) {
    if (&current() == &english()) return std::string(text);
    std::optional<std::string> shortest;
    for (const auto& [key, words] : current().members()) {
        if (!words.isString() || words.asString() != text) continue;
        const Value& original = english()[key];
        if (original.isString() && (!shortest || original.asString().size() < shortest->size()))
            shortest = original.asString();
    }
    return shortest.value_or(std::string(text));
}

std::string LocalizedStrings::toUpperCase(std::string_view text) {
    return platform::Locale::toUpper(std::string(text), chosen().caseRules);
}

// Cuts at the first newline between the two limits, else at the first space there, else at
// `longest`. "Hello big world" with limits 4 and 12 is cut at 5 and gives "Hello...". The dots
// come on top of the cut length.
std::string LocalizedStrings::truncate(std::string_view text, int shortest, int longest, bool ellipsis) {
    if (Text::length(text) <= shortest) return std::string(text);
    int cut = longest;
    // Newlines are tried first, so one within the limits wins even over an earlier space.
    for (const char separator : {'\n', ' '}) {
        if (const int position = findFrom(text, separator, shortest); position > 0 && position < longest) {
            cut = position;
            break;
        }
    }
    return Text::left(text, cut) + (ellipsis ? "..." : "");
}
