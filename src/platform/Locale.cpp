// Numbers, dates and letter case through ICU.
#include "platform/Locale.h"

#include "base/Immortal.h"
#include "base/Text.h"
#include "platform/Clock.h"
#include "platform/Options.h"

#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucurr.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace platform::Locale {

namespace {

// Turns numbers, prices, times and letter case into text as ICU writes them for a language tag.
// localeOf maps a tag to an ICU locale, with US English as the fallback, and ICU's UTF-16 results
// come back as UTF-8, those of the formatters with their narrow spaces replaced. Formatting a date
// and converting to or from a calendar both take their zone from zoneOf, so they agree on what
// local time is. Two things outlive a call: the formatters that formatNumber keeps, and the
// machine's zone once it has been read.
constexpr int64_t MILLISECONDS_PER_MINUTE = 60'000;

// Reads "fr_FR" as "fr-FR". A tag that cannot be parsed, or that names no language, such as "und",
// gives US English, so the callers need not handle a bad tag themselves.
icu::Locale localeOf(const std::string& tag) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(Text::replaceAll(tag, "_", "-"), status);
    return U_FAILURE(status) || *locale.getLanguage() == '\0' ? icu::Locale::getUS() : locale;
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    // toUTF8String appends to the string it is given and returns that same string, so it has to
    // start empty.
    return text.toUTF8String(result);
}

// The game's fonts have the plain no-break space, but not the narrow one that groups French digits.
std::string withCommonSpaces(const icu::UnicodeString& text) {
    return Text::replaceAll(toUtf8(text), "\u202F", "\u00A0");
}

// The machine's zone as it is at the first use; ICU's own default would keep the first that it ever read.
struct LocalZone {
    // detectHostTimeZone hands over a new object that its caller must delete, hence the
    // unique_ptr.
    std::unique_ptr<icu::TimeZone> zone{icu::TimeZone::detectHostTimeZone()};
};

// The virtual clock is asked on every call and before the machine's zone is touched, so results
// under it do not vary with the machine's settings.
const icu::TimeZone& zoneOf(Zone zone) {
    if (zone == Zone::Utc || Clock::isVirtual()) return *icu::TimeZone::getGMT();
    return *immortal<LocalZone>().zone;
}

// `time` is UTC, or what the clock on the wall reads.
int64_t offsetAt(int64_t time, bool isWallTime, Zone zone) {
    int32_t standard = 0;
    int32_t summer = 0;
    UErrorCode status = U_ZERO_ERROR;
    zoneOf(zone).getOffset(static_cast<UDate>(time), isWallTime, standard, summer, status);
    // ICU gives the standard offset and the summer time on top of it apart, both in milliseconds:
    // Paris in July has 3,600,000 of each, which makes 7,200,000, two hours ahead of UTC.
    return standard + summer;
}

icu::DateFormat::EStyle styleOf(Style style) {
    // Indexed by the value of Style, so the entries must keep the order in which the header
    // declares the styles. kNone leaves that half of the date and time out.
    constexpr icu::DateFormat::EStyle STYLES[] = {icu::DateFormat::kNone, icu::DateFormat::kShort,
                                                  icu::DateFormat::kMedium, icu::DateFormat::kLong};
    return STYLES[static_cast<int>(style)];
}

std::string format(icu::DateFormat& formatter, int64_t time, Zone zone) {
    // A new formatter starts in ICU's default zone, so the zone has to be set before anything is
    // formatted.
    formatter.setTimeZone(zoneOf(zone));
    icu::UnicodeString text;
    return withCommonSpaces(formatter.format(static_cast<UDate>(time), text));
}

std::string environment(const char* name) {
    // getenv gives null for an unset variable. Unset and empty come out alike, and
    // preferredLanguages passes over both.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "fr_FR.UTF-8@euro" gives "fr-FR"; the C locale names no language.
std::string tagOf(const std::string& posixName) {
    // Without a "." or "@" the search gives npos, and substr keeps the whole name. The cut comes
    // before the comparison, so "C.UTF-8" counts as the C locale too.
    const std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? "" : Text::replaceAll(name, "_", "-");
}

} // namespace

std::vector<std::string> preferredLanguages() {
    if (!options().locale.empty()) return {tagOf(options().locale)};
    // The list in LANGUAGE comes first, then the first of the three variables below that is not
    // empty. With LANGUAGE "fr:en" and otherwise only LANG set, to "fr_FR.UTF-8", the result is
    // fr, en, fr-FR.
    std::vector<std::string> names = Text::split(environment("LANGUAGE"), ":");
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        names.push_back(environment(variable));
        if (!names.back().empty()) break;
    }
    std::vector<std::string> tags;
    for (const std::string& name : names) {
        const std::string tag = tagOf(name);
        // Drops the empty names gathered above, and keeps a repeated tag only at its first, most
        // preferred place.
        if (!tag.empty() && std::ranges::find(tags, tag) == tags.end()) tags.push_back(tag);
    }
    return tags;
}

// ICU's own formatters, which write a number as the language's rules have it: Spanish, say, groups only from five
// digits on (1050, 10.500), where the older formats would group every number of four.
std::string formatNumber(double number, const std::string& tag, int fractionDigits, bool grouping) {
    // Scores are formatted every frame while they roll up, and a formatter is costly to make.
    static std::map<std::tuple<std::string, int, bool>, icu::number::LocalizedNumberFormatter> formatters;
    // The key holds the tag as given, not the locale it leads to, so "fr_FR" and "fr-FR" get a
    // formatter each. Entries are never removed.
    const std::tuple key{tag, fractionDigits, grouping};
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        // ICU would by default round halves to the even neighbour, 2.5 to 2. UNUM_ROUND_HALFUP
        // takes 2.5 to 3 and -2.5 to -3.
        found = formatters
                    .emplace(key, icu::number::NumberFormatter::withLocale(localeOf(tag))
                                      .precision(icu::number::Precision::fixedFraction(fractionDigits))
                                      .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
                                      .roundingMode(UNUM_ROUND_HALFUP))
                    .first;
    }
    UErrorCode status = U_ZERO_ERROR;
    // ICU calls do nothing once the status holds a failure, so the single check below covers both
    // the formatting and the conversion.
    const icu::UnicodeString text = found->second.formatDouble(number, status).toString(status);
    if (U_FAILURE(status)) throw std::runtime_error("No number format for " + tag);
    return withCommonSpaces(text);
}

std::string formatPercent(int percent, const std::string& tag) {
    UErrorCode status = U_ZERO_ERROR;
    // The percent unit adds the sign without scaling the number: 50 gives "50%", not "5,000%".
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(localeOf(tag))
                                        .unit(icu::MeasureUnit::getPercent())
                                        .formatInt(percent, status)
                                        .toString(status);
    if (U_FAILURE(status)) throw std::runtime_error("No percent format for " + tag);
    return withCommonSpaces(text);
}

std::string formatPrice(double amount, const std::string& currency, const std::string& tag) {
    UErrorCode status = U_ZERO_ERROR;
    // The temporary string lasts to the end of this declaration, which is long enough, since
    // CurrencyUnit copies the code.
    const icu::CurrencyUnit unit(icu::UnicodeString::fromUTF8(currency).getTerminatedBuffer(), status);
    if (U_FAILURE(status)) throw std::runtime_error("No currency " + currency);
    // With no precision set, the currency decides the decimals: two for USD, none for JPY.
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(localeOf(tag))
                                        .unit(unit)
                                        .formatDouble(amount, status)
                                        .toString(status);
    if (U_FAILURE(status)) throw std::runtime_error("No price format for " + tag);
    return withCommonSpaces(text);
}

// Asks ICU for the currency's usual and narrow signs and swaps one for the other in the text. For
// USD in fr-FR these are "$US" and "$", so "49,99 $US" is cut around the first and joined again
// with the second.
std::string narrowPrice(const std::string& price, const std::string& currency, const std::string& tag) {
    icu::UnicodeString code = icu::UnicodeString::fromUTF8(currency);
    if (code.length() != 3) return price;
    // Points into the buffer of `code`, which must therefore stay unchanged as long as the lambda
    // below is used.
    const UChar* const isoCode = code.getTerminatedBuffer();
    const icu::Locale locale = localeOf(tag);
    const auto symbol = [&](UCurrNameStyle style) -> std::string {
        UBool isChoice = false;
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        // The name belongs to ICU and is not freed here. For a currency without a known sign ICU
        // returns the code itself and sets only a warning, which U_FAILURE does not count.
        const UChar* name = ucurr_getName(isoCode, locale.getName(), style, &isChoice, &length, &status);
        return U_FAILURE(status) || !name ? std::string() : toUtf8(icu::UnicodeString(name, length));
    };
    const std::string wide = symbol(UCURR_SYMBOL_NAME);
    const std::string narrow = symbol(UCURR_NARROW_SYMBOL_NAME);
    // Sizes are in bytes of UTF-8: "US$" has three and "$" one, so that pair goes on to the swap.
    if (wide.empty() || narrow.empty() || narrow.size() >= wide.size()) return price;
    const size_t at = price.find(wide);
    // The wide sign must occur exactly once: without it there is nothing to swap, and with two it
    // is unclear which one to change.
    if (at == std::string::npos || price.find(wide, at + 1) != std::string::npos) return price;
    return price.substr(0, at) + narrow + price.substr(at + wide.size());
}

std::string formatDate(int64_t time, const std::string& tag, Style date, Style timeOfDay, Zone zone) {
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(styleOf(date), styleOf(timeOfDay), localeOf(tag)));
    // A formatter that cannot be made gives an empty text, where the number and price functions
    // throw.
    return formatter ? format(*formatter, time, zone) : "";
}

std::string formatDate(int64_t time, const std::string& tag, const std::string& pattern, Zone zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The pattern fixes the order of the fields for every language; the locale supplies the names
    // of months and days and the digits.
    icu::SimpleDateFormat formatter(icu::UnicodeString::fromUTF8(pattern), localeOf(tag), status);
    return U_SUCCESS(status) ? format(formatter, time, zone) : "";
}

CalendarTime toCalendar(int64_t time, Zone zone) {
    using namespace std::chrono;
    // Shifts the time so that its UTC fields read as local ones. 23:30 UTC at two hours ahead
    // becomes 01:30 of the next day, so the date and weekday below are local as well.
    const sys_time<milliseconds> wall{milliseconds(time + offsetAt(time, false, zone))};
    // floor goes down even before 1970, where a plain cast would go towards zero: -1 is the last
    // millisecond of 31 December 1969, not a moment before midnight of 1 January.
    const sys_days midnight = floor<days>(wall);
    const year_month_day date(midnight);
    const hh_mm_ss clock(wall - midnight);
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count()),
            static_cast<int>(clock.subseconds().count()),
            static_cast<int>(weekday(midnight).c_encoding())};
}

int64_t toTime(const CalendarTime& calendar, Zone zone) {
    using namespace std::chrono;
    // Adding months to a year_month carries into the year: month 13 of 2024 is January 2025, and
    // month 0 is December 2023. The day and the clock are added as durations, so they carry over
    // too.
    const year_month yearAndMonth = year(calendar.year) / January + months(calendar.month - 1);
    const auto wall = sys_days(yearAndMonth / 1) + days(calendar.day - 1) + hours(calendar.hour) +
                      minutes(calendar.minute) + seconds(calendar.second) + milliseconds(calendar.millisecond);
    // The sum takes the precision of its finest part, so this counts milliseconds, the unit of
    // offsetAt.
    const int64_t wallTime = wall.time_since_epoch().count();
    // UTC is not known yet, so the offset is looked up by the wall's reading, hence the `true`.
    return wallTime - offsetAt(wallTime, true, zone);
}

int utcOffsetMinutes(int64_t time) {
    // Positive east of Greenwich: India's 19,800,000 gives 330, Newfoundland's standard
    // -12,600,000 gives -210.
    return static_cast<int>(offsetAt(time, false, Zone::Local) / MILLISECONDS_PER_MINUTE);
}

// The language matters: "i" becomes "İ" in Turkish. The length may change, as German "ß" becomes
// "SS".
std::string toUpper(const std::string& text, const std::string& tag) {
    return toUtf8(icu::UnicodeString::fromUTF8(text).toUpper(localeOf(tag)));
}

std::string toLower(const std::string& text, const std::string& tag) {
    return toUtf8(icu::UnicodeString::fromUTF8(text).toLower(localeOf(tag)));
}

} // namespace platform::Locale
