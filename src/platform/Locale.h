// The player's languages, and numbers, dates and letter case as a language writes them. Tags look like "fr-FR".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::Locale {

// Best first: the --locale option, or else the user's environment. May be empty.
std::vector<std::string> preferredLanguages();

// With exactly that many fraction digits; halves round away from zero.
std::string formatNumber(double number, const std::string& tag, int fractionDigits = 0, bool grouping = true);
// A whole percentage: "50%" in en-US, "50 %" in de-DE and fr-FR, with a no-break space.
std::string formatPercent(int percent, const std::string& tag);
// An amount of a currency named by its ISO code, such as "USD": "$19.99" in en-US, "19,99 $" in de-DE.
std::string formatPrice(double amount, const std::string& currency, const std::string& tag);
// A price as a store wrote it, with the currency's sign in the narrowest form that the language has for it where the
// store wrote a wider one: "49,99 $US" in fr-FR and "49,99 US$" in es-ES are "49,99 $". Anything else stays as it is.
std::string narrowPrice(const std::string& price, const std::string& currency, const std::string& tag);

enum class Style { None, Short, Medium, Long };
enum class Zone { Local, Utc };

// Times are milliseconds since 1970 UTC. Under the virtual clock the local zone is UTC.
std::string formatDate(int64_t time, const std::string& tag, Style date, Style timeOfDay = Style::None,
                       Zone zone = Zone::Local);
// By a Unicode date pattern, such as "EEEE, MMMM d" or "yyyy-MM-dd HH:mm".
std::string formatDate(int64_t time, const std::string& tag, const std::string& pattern, Zone zone = Zone::Local);

struct CalendarTime {
    int year = 1970;
    // From 1.
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    // 0 is Sunday. Not read by toTime.
    int weekday = 0;
};

CalendarTime toCalendar(int64_t time, Zone zone = Zone::Local);
// Fields out of range carry over: day 32 lies in the next month.
int64_t toTime(const CalendarTime& calendar, Zone zone = Zone::Local);
// How far local time is ahead of UTC at that moment.
int utcOffsetMinutes(int64_t time);

std::string toUpper(const std::string& text, const std::string& tag = "en-US");
std::string toLower(const std::string& text, const std::string& tag = "en-US");

} // namespace platform::Locale
