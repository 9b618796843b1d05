// Util's texts for numbers and spans of time.
#include "base/Immortal.h"
#include "base/Text.h"
#include "platform/Locale.h"
#include "zeph/Util.h"
#include "zeph/console/Console.h"

#include <cmath>
#include <fmt/format.h>

namespace {

constexpr int SECONDS_PER_MINUTE = 60;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_DAY = 86400;
constexpr int SECONDS_PER_WEEK = 604800;
constexpr int SECONDS_PER_MONTH = 2592000;
// About 365.24 days, so a span of 365 days still counts as 12 months.
constexpr int SECONDS_PER_YEAR = 31556926;
// Above this many days a span counts in months, above these in whole days or hours.
constexpr int MONTH_CUTOFF = 27;
constexpr int DAY_CUTOFF = 2;
constexpr int HOUR_CUTOFF = 2;

// Shared by all the functions below. Until a lookup is set, the key itself serves as the text.
struct Language {
    std::string tag = "en-US";
    std::function<std::string(const std::string&)> lookup = [](const std::string& key) { return key; };
};

struct Unit {
    const char* key;
    const char* placeholder;
    int seconds;
};

constexpr Unit DAY{"DAY", "%days%", SECONDS_PER_DAY};
constexpr Unit HOUR{"HOUR", "%hours%", SECONDS_PER_HOUR};
constexpr Unit MINUTE{"MIN", "%mins%", SECONDS_PER_MINUTE};

// Only a count of 1 takes the bare key; 0 takes the S too.
std::string plural(const char* key, int count) {
    return std::string(key) + (count == 1 ? "" : "S");
}

std::string inOneUnit(const char* key, int count) {
    const std::string text = immortal<Language>().lookup("TIME_LEFT_" + plural(key, count));
    return Text::replaceFirst(text, "%time%", std::to_string(count));
}

// Picks one key for the pair: 93600 seconds are 1 day and 2 hours, so TIME_LEFT_DAY_HOURS. What is
// left below the small unit is dropped, and a rest of 0 falls back to the large unit alone.
std::string inTwoUnits(int seconds, const Unit& large, const Unit& small) {
    const int whole = seconds / large.seconds;
    const int rest = seconds % large.seconds / small.seconds;
    if (rest == 0) return inOneUnit(large.key, whole);
    std::string text =
        immortal<Language>().lookup("TIME_LEFT_" + plural(large.key, whole) + "_" + plural(small.key, rest));
    text = Text::replaceFirst(text, large.placeholder, std::to_string(whole));
    return Text::replaceFirst(text, small.placeholder, std::to_string(rest));
}

} // namespace

namespace Util {

void setLocale(const std::string& localeName) {
    immortal<Language>().tag = localeName;
    Console::info("Number formatting with locale " + localeName);
}

// The function must not be empty, since the next localized time text calls it unchecked.
void setStringLookup(std::function<std::string(const std::string& key)> lookup) {
    immortal<Language>().lookup = std::move(lookup);
}

// Passing through double keeps whole numbers exact up to 2 to the power of 53.
std::string numberFormat(int64_t number) {
    const std::string& tag = immortal<Language>().tag;
    return platform::Locale::formatNumber(static_cast<double>(number), tag, 0, !Text::contains(tag, "ru"));
}

std::string quantityFormat(int64_t quantity) {
    return "x" + numberFormat(quantity);
}

std::string decimalNumberFormat(double number) {
    // The digits are chosen from the rounded hundredths, so 3.001 shows none, 2.5 (250) shows one
    // and 2.25 (225) shows two.
    const double hundredths = std::round(number * 100);
    const int digits = std::fmod(hundredths, 100) == 0 ? 0 : std::fmod(hundredths, 10) == 0 ? 1 : 2;
    return platform::Locale::formatNumber(number, immortal<Language>().tag, digits);
}

std::string percentFormat(int percent) {
    return platform::Locale::formatPercent(percent, immortal<Language>().tag);
}

// Pads on the left and never cuts: 7 in 3 places is "007", while 1234 stays whole.
std::string numberFormatLeadingZeros(int value, unsigned places) {
    return fmt::format("{:0>{}}", value, places);
}

std::string formatTimeRemaining(int timeInSeconds, std::string_view daysString, std::string_view days5PlusString,
                                bool onlyShowDays) {
    if (timeInSeconds < 0) return "0";
    std::string text;
    int rest = timeInSeconds;
    // A single day stays in the hours, so 100000 seconds give "27:46:40".
    if (const int days = rest / SECONDS_PER_DAY; days > 1) {
        text = fmt::format("{} {} ", days, days >= 5 && !days5PlusString.empty() ? days5PlusString : daysString);
        if (onlyShowDays) return text;
        rest %= SECONDS_PER_DAY;
    }
    if (rest >= SECONDS_PER_HOUR) text += fmt::format("{}:", rest / SECONDS_PER_HOUR);
    return text + fmt::format("{:02}:{:02}", rest % SECONDS_PER_HOUR / SECONDS_PER_MINUTE, rest % SECONDS_PER_MINUTE);
}

// The tests run from the longest unit down, and each relies on those before it having failed. Just
// under an hour and below, negative times included, formatTimeRemaining takes over, so its day
// branch is not reached from here.
std::string getLocalizedTimeRemainingString(int timeInSeconds) {
    const int time = timeInSeconds;
    if (time > SECONDS_PER_YEAR) return inOneUnit("YEAR", time / SECONDS_PER_YEAR);
    // Months are 30 days but start above 27, so 28 days would divide to 0 without the lower bound
    // of 1.
    if (time > MONTH_CUTOFF * SECONDS_PER_DAY) return inOneUnit("MONTH", std::max(1, time / SECONDS_PER_MONTH));
    // Exactly 7 days is not above a week and shows as 7 days; 8 days show as 1 week.
    if (time > SECONDS_PER_WEEK) return inOneUnit("WEEK", time / SECONDS_PER_WEEK);
    if (time > DAY_CUTOFF * SECONDS_PER_DAY) return inOneUnit(DAY.key, time / SECONDS_PER_DAY);
    // Reached from 1 day up to exactly 2, where the rest is 0 and the text is just "2 days". The
    // hours below work alike.
    if (time >= SECONDS_PER_DAY) return inTwoUnits(time, DAY, HOUR);
    if (time > HOUR_CUTOFF * SECONDS_PER_HOUR) return inOneUnit(HOUR.key, time / SECONDS_PER_HOUR);
    if (time >= SECONDS_PER_HOUR) return inTwoUnits(time, HOUR, MINUTE);
    return formatTimeRemaining(time);
}

} // namespace Util
