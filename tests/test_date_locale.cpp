// Dates in the caller's locale: the short date pattern taken from LC_TIME's d_fmt, the host's
// strVal and dateVal in it (ISO 8601 read everywhere), the command line's reading (the
// locale's form, ISO, and month/day/year where the locale's separator is not '/') and its
// printed date. The thread's locale is only read, never changed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/date_format.h"
#include "apps/marks_file.h"
#include "host/date.h"
#include "locale_fixture.h"

namespace daypick::testing {
namespace {

using namespace daypick::host;

TEST(DatePatternOf, OrderSeparatorAndLeadingZerosOfDFmt) {
    struct Case {
        const char* dFmt;
        ShortDatePattern want;
    };
    const ShortDatePattern stored = kShortDatePattern;
    const Case cases[] = {
        // month/day/year joined by '/' is the stored pattern, leading zeros or not.
        {"%m/%d/%y", stored},
        {"%m/%d/%Y", stored},
        {"%D", stored},
        {"%d/%m/%y", {DateOrder::DMY, '/', true, true}},
        {"%d.%m.%Y", {DateOrder::DMY, '.', true, true}},
        {"%e.%m.%Y", {DateOrder::DMY, '.', false, true}},
        {"%d-%m-%Y", {DateOrder::DMY, '-', true, true}},
        {"%Y-%m-%d", {DateOrder::YMD, '-', true, true}},
        {"%F", {DateOrder::YMD, '-', true, true}},
        {"%y/%m/%d", {DateOrder::YMD, '/', true, true}},
        {"%m.%d.%Y", {DateOrder::MDY, '.', true, true}},
        // Words between the parts (ja_JP, zh_CN, ko_KR): the digits joined by '/'; a visible
        // character and blanks (hu_HU): that character; a closing word or separator is left out.
        {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%d\xe6\x97\xa5", {DateOrder::YMD, '/', true, true}},
        {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%e\xe6\x97\xa5", {DateOrder::YMD, '/', false, true}},
        {"%Y\xeb\x85\x84 %m\xec\x9b\x94 %d\xec\x9d\xbc", {DateOrder::YMD, '/', true, true}},
        {"%Y. %m. %d.", {DateOrder::YMD, '.', true, true}},
        {"%d.%m.%Y.", {DateOrder::DMY, '.', true, true}},
        {"%m\xe6\x9c\x88%d\xe6\x97\xa5%Y", stored},
        // Anything else is the stored pattern.
        {"", stored},
        {"%x", stored},
        {"%d.%m.", stored},
        {"%d.%m.%Y.-", stored},
        {"%Y. %m- %d.", stored},
        {"%Y.%m.%d/", stored},
        {"%Y\xe5\xb9\xb4%m.%d", stored},
        {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%dx", stored},
        {"x%Y.%m.%d", stored},
        {"%d.%m/%Y", stored},
        {"%d.%d.%Y", stored},
        {"%d %m %Y", stored},
        {"%d0%m0%Y", stored},
        {"%d%%m%Y", stored},
        {"%d.%b.%Y", stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dFmt);
        const ShortDatePattern p = datePatternOf(c.dFmt);
        EXPECT_EQ(p.order, c.want.order);
        EXPECT_EQ(p.separator, c.want.separator);
        EXPECT_EQ(p.padDay, c.want.padDay);
        EXPECT_EQ(p.padMonth, c.want.padMonth);
    }
}

// Leading zeros are written where the pattern has them and read either way.
TEST(DatePatternOf, ZerosWrittenAndReadEitherWay) {
    const ShortDatePattern de{DateOrder::DMY, '.', true, true};
    EXPECT_EQ(strVal(Date::fromYMD(2027, 1, 5), de), "05.01.2027");
    EXPECT_EQ(strVal(Date::fromYMD(1994, 12, 25), de), "25.12.1994");
    EXPECT_EQ(dateVal("5.1.2027", de), Date::fromYMD(2027, 1, 5));
    EXPECT_EQ(dateVal("05.01.2027", de), Date::fromYMD(2027, 1, 5));
    EXPECT_EQ(dateVal("05.01.27", de), Date::fromYMD(2027, 1, 5));  // the century rule
    const ShortDatePattern dayUnpadded{DateOrder::DMY, '.', false, true};
    EXPECT_EQ(strVal(Date::fromYMD(2027, 1, 5), dayUnpadded), "5.01.2027");
    EXPECT_EQ(strVal(Date::fromYMD(2027, 1, 5), kIsoDatePattern), "2027-01-05");
}

// One row per locale: what the field shows, what typing gives, what the command line reads and
// prints. The readings are {month, day} of 25.12.1994, 12/25/1994, 1994-12-25, 3/1/2027 and
// 1994/12/25, {0, 0} for refused.
constexpr int kTypedCount = 5;
const char* const kTyped[kTypedCount] = {"25.12.1994", "12/25/1994", "1994-12-25", "3/1/2027",
                                         "1994/12/25"};

// The stored reading: month/day/year, and ISO; the day.month.year form is refused.
constexpr int kMdy[kTypedCount][2] = {{0, 0}, {12, 25}, {12, 25}, {3, 1}, {0, 0}};
// A day/month/year locale with '/': its own order wins, month/day/year is not read at all.
constexpr int kDmySlash[kTypedCount][2] = {{0, 0}, {0, 0}, {12, 25}, {1, 3}, {0, 0}};
// German: its own form and ISO in the field; on the command line month/day/year too, since
// '/' is no German separator.
constexpr int kDeField[kTypedCount][2] = {{12, 25}, {0, 0}, {12, 25}, {0, 0}, {0, 0}};
constexpr int kDeCli[kTypedCount][2] = {{12, 25}, {12, 25}, {12, 25}, {3, 1}, {0, 0}};
// Japanese (d_fmt %Y年%m月%d日): year/month/day in digits and ISO, nothing else.
constexpr int kJa[kTypedCount][2] = {{0, 0}, {0, 0}, {12, 25}, {0, 0}, {12, 25}};

struct LocaleRow {
    const char* locale;
    const char* christmas;
    const char* fifthJan;
    const int (*field)[2];
    const int (*cli)[2];
};

const LocaleRow kRows[] = {
    {"C", "12/25/1994", "1/5/2027", kMdy, kMdy},
    {"en_US.UTF-8", "12/25/1994", "1/5/2027", kMdy, kMdy},
    {"en_GB.UTF-8", "25/12/1994", "05/01/2027", kDmySlash, kDmySlash},
    {"de_DE.UTF-8", "25.12.1994", "05.01.2027", kDeField, kDeCli},
    {"fr_FR.UTF-8", "25/12/1994", "05/01/2027", kDmySlash, kDmySlash},
    {"es_ES.UTF-8", "25/12/1994", "05/01/2027", kDmySlash, kDmySlash},
    {"ja_JP.UTF-8", "1994/12/25", "2027/01/05", kJa, kJa},
};

class DatesInLocale : public ::testing::TestWithParam<LocaleRow> {};

TEST_P(DatesInLocale, ShownTypedReadAndPrinted) {
    const LocaleRow& r = GetParam();
    const std::string before = setlocale(LC_ALL, nullptr);
    ThreadLocale loc(r.locale);
    ASSERT_TRUE(loc.ok()) << r.locale;
    const Date christmas = Date::fromYMD(1994, 12, 25);
    EXPECT_EQ(strVal(christmas), r.christmas);
    EXPECT_EQ(strVal(Date::fromYMD(2027, 1, 5)), r.fifthJan);
    // What is shown reads back as itself.
    EXPECT_EQ(dateVal(r.christmas), christmas);
    EXPECT_EQ(dateVal(r.fifthJan), Date::fromYMD(2027, 1, 5));
    // The command line prints the field's form unless --date-format says otherwise.
    EXPECT_EQ(apps::formatDate(christmas, ""), r.christmas);
    EXPECT_EQ(apps::formatDate(christmas, "%m/%d/%Y"), "12/25/1994");
    EXPECT_EQ(apps::formatDate(christmas, "%Y-%m-%d"), "1994-12-25");
    for (int i = 0; i < kTypedCount; ++i) {
        SCOPED_TRACE(kTyped[i]);
        const int year = i == 3 ? 2027 : 1994;
        std::optional<Date> typed;
        try {
            typed = dateVal(kTyped[i]);
        } catch (const HostError& e) {
            EXPECT_NE(std::string(e.what()).find(kTyped[i]), std::string::npos) << e.what();
        }
        if (r.field[i][0] == 0)
            EXPECT_FALSE(typed) << "the field read " << strVal(*typed);
        else
            EXPECT_EQ(typed, Date::fromYMD(year, r.field[i][0], r.field[i][1]));
        Date read;
        const bool ok = apps::readCliDate(kTyped[i], read);
        if (r.cli[i][0] == 0)
            EXPECT_FALSE(ok) << "--date read " << strVal(read);
        else
            EXPECT_EQ(ok ? read : Date(), Date::fromYMD(year, r.cli[i][0], r.cli[i][1]));
    }
    // ISO only in its full shape; the forms' own date-times stay month/day/year.
    EXPECT_THROW(dateVal("1994-12-5"), HostError);
    EXPECT_EQ(dateTime("12:01:00 am 3/1/2027").date, Date::fromYMD(2027, 3, 1));
    EXPECT_EQ(setlocale(LC_ALL, nullptr), before);
}

INSTANTIATE_TEST_SUITE_P(Locales, DatesInLocale, ::testing::ValuesIn(kRows),
                         [](const auto& i) { return localeTestName(i.param.locale); });

// The locale's pattern is the thread's own: another thread's locale is not seen.
TEST(DatesInLocale, TheCallingThreadsLocaleOnly) {
    const ShortDatePattern global = localeDatePattern();
    EXPECT_EQ(global, kShortDatePattern);  // the test's global locale is C
    {
        ThreadLocale loc("de_DE.UTF-8");
        ASSERT_TRUE(loc.ok());
        EXPECT_EQ(localeDatePattern(), (ShortDatePattern{DateOrder::DMY, '.', true, true}));
    }
    EXPECT_EQ(localeDatePattern(), kShortDatePattern);
}

}  // namespace
}  // namespace daypick::testing
