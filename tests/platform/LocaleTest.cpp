// Numbers, dates and the language list.
#include "platform/Locale.h"

#include "platform/Clock.h"
#include "platform/Options.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

TEST(LocaleFormats, FollowTheLanguage) {
    // With no decimals asked for, the half rounds up: 1234566.5 becomes 1,234,567.
    EXPECT_EQ(Locale::formatNumber(1234566.5, "en-US"), "1,234,567");
    EXPECT_EQ(Locale::formatNumber(1234.5, "de-DE", 2), "1.234,50");
    // The tag may come with an underscore, as the environment writes it. The groups are parted by
    // a no-break space, so a number does not wrap in the middle.
    EXPECT_EQ(Locale::formatNumber(12345, "fr_FR"), "12\u00A0345");
    EXPECT_EQ(Locale::formatNumber(12345, "", 0, false), "12345");
    // The argument is the percentage itself, not a fraction: 50 gives 50%. German, French and
    // Spanish put a no-break space before the sign, English and Italian none.
    EXPECT_EQ(Locale::formatPercent(50, "en-US"), "50%");
    EXPECT_EQ(Locale::formatPercent(50, "de-DE"), "50\u00A0%");
    EXPECT_EQ(Locale::formatPercent(5, "fr-FR"), "5\u00A0%");
    EXPECT_EQ(Locale::formatPercent(100, "es-ES"), "100\u00A0%");
    EXPECT_EQ(Locale::formatPercent(12, "it-IT"), "12%");
    EXPECT_EQ(Locale::formatPrice(19.99, "USD", "en-US"), "$19.99");
    EXPECT_EQ(Locale::formatPrice(19.99, "USD", "de-DE"), "19,99\u00A0$");
    EXPECT_EQ(Locale::formatPrice(4.99, "USD", "fr-FR"), "4,99\u00A0$US");
    EXPECT_EQ(Locale::formatPrice(4.99, "USD", "it-IT"), "4,99\u00A0USD");
    // The zone is given as UTC so that the machine's own zone cannot shift the day.
    EXPECT_EQ(Locale::formatDate(Clock::DEFAULT_VIRTUAL_EPOCH, "it-IT", "EEEE d MMMM", Locale::Zone::Utc),
              "mercoledì 4 giugno");
    // Upper case can be longer than its source, as one ß becomes two letters.
    EXPECT_EQ(Locale::toUpper("Straße é"), "STRASSE É");
}

// Spanish groups the digits of a number, and of a price, only from five of them on.
TEST(LocaleFormats, SpanishGroupsOnlyFromFiveDigits) {
    const struct {
        double number;
        const char* written;
    } numbers[] = {{1050, "1050"}, {7500, "7500"}, {10500, "10.500"}, {1234567, "1.234.567"}};
    for (const auto& [number, written] : numbers) EXPECT_EQ(Locale::formatNumber(number, "es-ES"), written);
    EXPECT_EQ(Locale::formatNumber(1050, "de-DE"), "1.050");
    EXPECT_EQ(Locale::formatNumber(2.5, "es-ES"), "3") << "halves round away from zero";
    // Only the digits before the comma count: 1234,50 has four and stays ungrouped, 12345,50 has
    // five and is grouped.
    EXPECT_EQ(Locale::formatPrice(1234.5, "USD", "es-ES"), "1234,50\u00A0US$");
    EXPECT_EQ(Locale::formatPrice(12345.5, "USD", "es-ES"), "12.345,50\u00A0US$");
}

// A price as a store wrote it takes the currency's narrow sign where the language has one narrower, and is otherwise
// left as it came: in another currency, another language's form, or a text that is no price.
TEST(LocaleFormats, APriceTakesTheNarrowSignOfItsCurrency) {
    const struct {
        const char* price;
        const char* currency;
        const char* tag;
        const char* shown;
    } prices[] = {
        {"49,99\u00A0$US", "USD", "fr-FR", "49,99\u00A0$"},
        {"49,99\u00A0US$", "USD", "es-ES", "49,99\u00A0$"},
        {"49,99\u00A0USD", "USD", "it-IT", "49,99\u00A0$"},
        {"49,99\u00A0$", "USD", "de-DE", "49,99\u00A0$"},
        {"$49.99", "USD", "en-US", "$49.99"},
        {"49,99\u00A0€", "EUR", "fr-FR", "49,99\u00A0€"},
        // Written for another language than the game's, or in another currency than the one named.
        {"US$49.99", "USD", "fr-FR", "US$49.99"},
        {"49,99\u00A0$US", "CAD", "fr-FR", "49,99\u00A0$US"},
        {"N/A", "USD", "fr-FR", "N/A"},
        {"49,99\u00A0$US", "", "fr-FR", "49,99\u00A0$US"},
        {"49,99\u00A0$US", "US", "fr-FR", "49,99\u00A0$US"},
    };
    for (const auto& [price, currency, tag, shown] : prices)
        EXPECT_EQ(Locale::narrowPrice(price, currency, tag), shown) << price << " " << currency << " " << tag;
    // The two calls chain: formatPrice writes $US for French, which is a form narrowPrice knows
    // and shortens to $.
    EXPECT_EQ(Locale::narrowPrice(Locale::formatPrice(4.99, "USD", "fr-FR"), "USD", "fr-FR"), "4,99\u00A0$");
}

TEST(LocaleFormats, TheCalendarFollowsTheLocalZoneButNotUnderTheVirtualClock) {
    // The Etc zones count their sign the other way round: GMT+5 lies five hours behind UTC, so
    // noon there is 7 o'clock here.
    setenv("TZ", "Etc/GMT+5", 1);
    const int64_t noon = Clock::DEFAULT_VIRTUAL_EPOCH;
    Locale::CalendarTime calendar = Locale::toCalendar(noon);
    EXPECT_THAT(calendar, testing::FieldsAre(2025, 6, 4, 7, 0, 0, 0, 3));
    EXPECT_EQ(Locale::toTime(calendar), noon);
    // This makes the 34th of June, which toTime must carry over into the 4th of July.
    calendar.day += 30;
    EXPECT_EQ(Locale::toCalendar(Locale::toTime(calendar)).month, 7);
    // From here on the offset is 0 although TZ still names a zone five hours behind, so dates
    // under the virtual clock do not depend on the machine.
    Clock::useVirtual();
    EXPECT_EQ(Locale::utcOffsetMinutes(noon), 0);
}

TEST(LocaleFormats, LanguagesComeFromTheOptionOrTheEnvironment) {
    setenv("LANGUAGE", "", 1);
    // The C locale names no language, so the list stays empty rather than holding a "C".
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(Locale::preferredLanguages().empty());
    setenv("LANGUAGE", "es:fr_FR", 1);
    // The encoding and the modifier are cut off, which leaves fr-FR. LANGUAGE has named that
    // already, and it is listed only once.
    setenv("LC_ALL", "fr_FR.UTF-8@euro", 1);
    EXPECT_THAT(Locale::preferredLanguages(), testing::ElementsAre("es", "fr-FR"));
    // The option replaces what the environment says instead of going in front of it.
    options().locale = "de-DE";
    EXPECT_THAT(Locale::preferredLanguages(), testing::ElementsAre("de-DE"));
}

} // namespace
