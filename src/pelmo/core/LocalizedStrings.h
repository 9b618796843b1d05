// Every text that the player reads, by key: L["OKAY"], L("HOLE", {{"num", 5}}).
#pragma once

#include "base/Value.h"

#include <initializer_list>

class LocalizedStrings {
public:
    // The name between the percent signs, and the text or number that takes its place.
    using Placeholder = std::pair<std::string_view, Value>;

    // The text in the current language, else in English. Each read of a key that has variants gives the next one.
    // A key that no table holds is logged as an error, and stands for itself.
    std::string operator[](std::string_view key) const;
    // The same, with the first occurrence of each placeholder filled in. A whole number is grouped as the language
    // groups a count ("1,234,567", "1.234.567"); a number to be shown as it is, as an id or a hole's number, is given
    // as text.
    std::string operator()(std::string_view key, std::initializer_list<Placeholder> placeholders) const;
    // How a placeholder's value is written: a whole number grouped, anything else as it is.
    static std::string placeholderText(const Value& value);
    // For a name from a server or a data file, which need not be a key: then it comes back as it is, unlogged.
    std::string orKey(std::string_view key) const;
    // An entry that is no text, such as the groups of the credits.
    const Value& list(std::string_view key) const;
    // Whether the current table itself holds the key; English is not consulted.
    bool has(std::string_view key) const;

    // Chooses the table for a locale tag such as "de-AT" or "de_DE". Until then English answers.
    static void init(std::string locale);
    // The two letters of the current table; empty until init.
    static const std::string& Language();
    // The tag or the two letters under which that table was found.
    static const std::string& Locale();
    static bool isLocalized(std::string_view propname);

    // A locale without a table is ignored.
    static void addString(std::string_view locale, std::string_view propname, std::string value);
    // Merges a strings file, {"de-DE": {"KEY": "text"}, "fr": {...}}, over the tables.
    static void addStringsFromData(std::string_view data);
    static void addStringsFromFile(const std::string& filename);

    // Looks up a server's text of the form "L[KEY]{name:value,...}"; any other text comes back unchanged. One that
    // cannot be read whole, of a key that no table holds or that leaves a placeholder of its words unfilled, is logged
    // as an error and comes back empty, so that neither its key nor a placeholder shows.
    static std::string localizeRemoteString(const std::string& source);
    // Whether the text shows anything once looked up so: it is not empty, and reads whole if it names a key. Logs
    // nothing.
    static bool showsRemoteString(const std::string& source);
    // The first placeholder, "%name%", that the text leaves unfilled; empty when there is none. A percent sign of a
    // number ("5 %", "Top 5%") is none.
    static std::string unfilledPlaceholder(std::string_view text);
    // The first word that is written as a key, "TOURNAMENT_TITLE": capitals and digits, from a capital, joined by
    // single underscores. No text of the tables is written so. Empty when there is none.
    static std::string keyShown(std::string_view text);
    // The English words of a text that the current table holds under a key, the shortest where several keys hold it;
    // the text itself in English, or where no key holds it (a number, a name, a text whose placeholders were filled).
    static std::string inEnglish(std::string_view text);
    // By the rules of the device's language.
    static std::string toUpperCase(std::string_view text);
    // Cuts a text longer than `shortest` at a line break, else a space, before `longest`; else at `longest`.
    static std::string truncate(std::string_view text, int shortest, int longest, bool ellipsis = true);
};

inline constexpr LocalizedStrings L;
