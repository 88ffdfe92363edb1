// The calendar in the caller's words: month and weekday names and the first weekday read from
// the thread's LC_TIME, the weekday headers made from them, and the picker drawn with them.
// The process's global locale is never touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embed/picker_call.h"
#include "host/desktop_texts.h"
#include "locale_fixture.h"
#include "picker/weekdays.h"
#include "picker_fixture.h"

namespace daypick::testing {
namespace {

struct NamesCase {
    const char* locale;
    bool english;
    int firstWeekday;
    const char* march;
    const char* monday;
    std::vector<std::string> headers;  // Sunday first
};

const std::vector<std::string> kStored = {"S", "M", "T", "W", "T", "F", "S"};

const NamesCase kNames[] = {
    {"C", true, 0, "March", "Monday", kStored},
    {"en_US.UTF-8", true, 0, "March", "Monday", kStored},
    {"en_GB.UTF-8", true, 1, "March", "Monday", kStored},
    {"de_DE.UTF-8", false, 1, "März", "Montag", {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}},
    {"de_DE.ISO-8859-1", false, 1, "März", "Montag", {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}},
    {"fr_FR.UTF-8", false, 1, "mars", "lundi", {"Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"}},
    {"es_ES.UTF-8", false, 1, "marzo", "lunes", {"D", "L", "M", "X", "J", "V", "S"}},
    // Japanese and Hebrew weeks start on Sunday; Hebrew names the days by their letters.
    {"ja_JP.UTF-8", false, 0, "3月", "月曜日", {"日", "月", "火", "水", "木", "金", "土"}},
    {"he_IL.UTF-8", false, 0, "מרץ", "שני", {"א", "ב", "ג", "ד", "ה", "ו", "ש"}},
};

class LocaleNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(LocaleNames, MonthsWeekdaysAndHeaders) {
    const NamesCase& c = GetParam();
    const std::string before = setlocale(LC_ALL, nullptr);
    {
        ThreadLocale loc(c.locale);
        ASSERT_TRUE(loc.ok()) << c.locale;
        const host::CalendarNames names = host::calendarNames();
        EXPECT_EQ(names.english, c.english);
        EXPECT_EQ(names.firstWeekday, c.firstWeekday);
        EXPECT_EQ(names.months[2], c.march);
        EXPECT_EQ(names.weekdays[1], c.monday);
        EXPECT_EQ(host::longMonthName(3), c.march);
        EXPECT_EQ(host::longWeekdayName(1), c.monday);
        std::array<std::string, 7> stored;
        std::copy(kStored.begin(), kStored.end(), stored.begin());
        const auto headers = picker::weekdayHeaders(names, stored);
        EXPECT_EQ(std::vector<std::string>(headers.begin(), headers.end()), c.headers);
    }
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleNames, ::testing::ValuesIn(kNames),
                         [](const auto& i) { return localeTestName(i.param.locale); });

// Where a language inflects a month's name, its name alone (the caption's, glibc's alt_mon)
// and its name in a date (the reader's long date, mon) are two forms; elsewhere one name serves
// both.
struct InflectionCase {
    const char* locale;
    const char* januaryAlone;
    const char* januaryInDate;
    const char* decemberAlone;
    const char* christmas;  // 12/25/1994 as "{day} {month} {year}"
};

const InflectionCase kInflections[] = {
    {"C", "January", "January", "December", "25 December 1994"},
    {"de_DE.UTF-8", "Januar", "Januar", "Dezember", "25 Dezember 1994"},
    {"ru_RU.UTF-8", "Январь", "января", "Декабрь", "25 декабря 1994"},
    {"pl_PL.UTF-8", "styczeń", "stycznia", "grudzień", "25 grudnia 1994"},
    {"el_GR.UTF-8", "Ιανουάριος", "Ιανουαρίου", "Δεκέμβριος", "25 Δεκεμβρίου 1994"},
};

class MonthForms : public ::testing::TestWithParam<InflectionCase> {};

TEST_P(MonthForms, AloneAndInADate) {
    const InflectionCase& c = GetParam();
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok()) << c.locale;
    const host::CalendarNames names = host::calendarNames();
    EXPECT_EQ(names.months[0], c.januaryAlone);
    EXPECT_EQ(names.months[11], c.decemberAlone);
    EXPECT_EQ(host::longMonthName(1), c.januaryAlone);
    EXPECT_EQ(host::monthNameInDate(1), c.januaryInDate);
    EXPECT_EQ(host::longDateName("{day} {month} {year}", 1994, 12, 25), c.christmas);
}

INSTANTIATE_TEST_SUITE_P(Locales, MonthForms, ::testing::ValuesIn(kInflections),
                         [](const auto& i) { return localeTestName(i.param.locale); });

TEST(LocaleNames, LongNamesOutOfRangeAreEmpty) {
    EXPECT_EQ(host::longMonthName(0), "");
    EXPECT_EQ(host::longMonthName(13), "");
    EXPECT_EQ(host::longWeekdayName(-1), "");
    EXPECT_EQ(host::longWeekdayName(7), "");
}

// Headers whose first letters are distinct stay single letters; where neither one letter
// nor two tell the days apart, single letters are the fallback.
TEST(WeekdayHeaders, LettersPairsAndFallback) {
    host::CalendarNames names;
    names.english = false;
    const std::array<std::string, 7> stored = {"S", "M", "T", "W", "T", "F", "S"};
    names.shortWeekdays = {"ahad", "isn", "sel", "rab", "kha", "jum", "sab"};
    EXPECT_EQ(picker::weekdayHeaders(names, stored),
              (std::array<std::string, 7>{"Ah", "Is", "Se", "Ra", "Kh", "Ju", "Sa"}))
        << "one shared S makes pairs of all";
    names.shortWeekdays = {"ab.", "ac.", "ad.", "ae.", "af.", "ag.", "ah."};
    EXPECT_EQ(picker::weekdayHeaders(names, stored),
              (std::array<std::string, 7>{"Ab", "Ac", "Ad", "Ae", "Af", "Ag", "Ah"}));
    names.shortWeekdays = {"alpha", "beta", "c", "d", "e", "f", "g"};
    EXPECT_EQ(picker::weekdayHeaders(names, stored),
              (std::array<std::string, 7>{"A", "B", "C", "D", "E", "F", "G"}));
    names.shortWeekdays = {"abx", "aby", "c", "d", "e", "f", "g"};
    EXPECT_EQ(picker::weekdayHeaders(names, stored),
              (std::array<std::string, 7>{"A", "A", "C", "D", "E", "F", "G"}));
}

// The picker opened in a thread's German locale: the caption's month, the headers, and the
// week starting on the locale's Monday when the caller asks for the locale's first day.
struct PickerLocaleCase {
    const char* locale;
    const char* caption;
    const char* wed;
    const char* focus;  // 12/25/1994: Day29 Sunday first, Day28 Monday first
    const char* shown;  // the date field, in the locale's short date pattern
};

const PickerLocaleCase kPickerLocales[] = {
    {"C", "December 1994", "W", "Day29", "12/25/1994"},
    {"en_GB.UTF-8", "December 1994", "W", "Day28", "25/12/1994"},
    {"de_DE.UTF-8", "Dezember 1994", "Mi", "Day28", "25.12.1994"},
    {"fr_FR.UTF-8", "décembre 1994", "Me", "Day28", "25/12/1994"},
    {"es_ES.UTF-8", "diciembre de 1994", "X", "Day28", "25/12/1994"},
    // The caption names the month alone: the nominative, never a date's genitive.
    {"ru_RU.UTF-8", "Декабрь 1994", "Ср", "Day28", "25.12.1994"},
    {"pl_PL.UTF-8", "grudzień 1994", "Śr", "Day28", "25.12.1994"},
    {"el_GR.UTF-8", "Δεκέμβριος 1994", "Τε", "Day28", "25/12/1994"},
    {"ja_JP.UTF-8", "1994年12月", "水", "Day29", "1994/12/25"},
    {"he_IL.UTF-8", "דצמבר 1994", "ד", "Day29", "25/12/1994"},
};

class PickerInLocale : public PickerTest, public ::testing::WithParamInterface<PickerLocaleCase> {};

TEST_P(PickerInLocale, CaptionHeadersAndFirstWeekday) {
    const PickerLocaleCase& c = GetParam();
    const std::string before = setlocale(LC_ALL, nullptr);
    ThreadLocale loc(c.locale);
    ASSERT_TRUE(loc.ok());
    host::FormVar f(host);
    PickerDefaults defaults;
    defaults.date = D(12, 25, 1994);
    defaults.firstWeekday = kLocaleWeekday;
    ASSERT_TRUE(openPicker(f, defaults)) << host.errorMessage();
    script.run();
    Form& fm = *f.form();
    EXPECT_EQ(fm.attach("txtMthYr").value(), c.caption);
    EXPECT_EQ(fm.attach("txtWed").value(), c.wed);
    EXPECT_EQ(fm.focus()->name(), c.focus);
    EXPECT_EQ(fm.attach("fldDate").value(), c.shown);
    f.close();
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
}

INSTANTIATE_TEST_SUITE_P(Locales, PickerInLocale, ::testing::ValuesIn(kPickerLocales),
                         [](const auto& i) { return localeTestName(i.param.locale); });

}  // namespace
}  // namespace daypick::testing
