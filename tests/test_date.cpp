// The host's dates: reading and writing text, the blank date, the calendar around century
// years, the ends of the supported years, other short date patterns and date-times.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "host/date.h"
#include "host/value.h"

namespace {

using namespace daypick::host;
namespace chr = std::chrono;

// Shorthand used all through these tests. It throws HostError when the parts name no date, and
// RangeEnds relies on that by expecting a throw from it.
Date ymd(int y, int m, int d) {
    return Date::fromYMD(y, m, d);
}

TEST(DateVal, ReadsGoodTexts) {
    struct Case {
        const char* text;
        int y, m, d;
    };
    // A two-digit year falls in 1930 to 2029: 29 gives 2029, 30 gives 1930, 99 gives 1999. Three
    // or four digits are taken as written, so both 100 and 0100 mean the year 100. Leading zeros
    // and blanks around the whole text make no difference.
    const Case cases[] = {
        {"7/9/1993", 1993, 7, 9},     {"07/09/1993", 1993, 7, 9}, {" \t7/9/1993  ", 1993, 7, 9},
        {"12/31/99", 1999, 12, 31},   {"1/1/00", 2000, 1, 1},     {"1/1/29", 2029, 1, 1},
        {"1/1/30", 1930, 1, 1},       {"2/29/96", 1996, 2, 29},   {"2/29/2000", 2000, 2, 29},
        {"1/1/100", 100, 1, 1},       {"1/1/0100", 100, 1, 1},    {"6/5/999", 999, 6, 5},
        {"12/31/9999", 9999, 12, 31}, {"2/28/1900", 1900, 2, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Date d = dateVal(c.text);
        // Fatal on purpose: the part accessors below throw on a blank date.
        ASSERT_FALSE(d.isBlank());
        EXPECT_EQ(year(d), c.y);
        EXPECT_EQ(month(d), c.m);
        EXPECT_EQ(day(d), c.d);
    }
}

TEST(DateVal, RejectsBadTextsWithTheirText) {
    // The rows break the rules one at a time: days the month lacks (2/29 in 1900 and 2100, which
    // are no leap years), years below 100 or above 9999 when written out, a one-digit year,
    // three-digit months and days, signs, inner blanks, missing or extra parts and a foreign
    // separator. The last three hold more digits than an integer can take and must be refused like
    // the others.
    const char* bad[] = {
        "2/30/93",
        "a1/1/90",
        "13/1/1990",
        "1/1/",
        "1/1/1990x",
        "0/1/1990",
        "1/0/1990",
        "1/32/1990",
        "4/31/2000",
        "2/29/1900",
        "2/29/2100",
        "2/29/1999",
        "1/1/0099",
        "1/1/10000",
        "1/1/1",
        "001/1/1990",
        "1/001/1990",
        "1//1990",
        "/1/1990",
        "+1/1/1990",
        "-1/1/1990",
        "1/1/-1990",
        " 1 / 1/1990",
        "1/1/19 90",
        "1/1",
        "1/1/1990/1",
        "1.1.1990",
        "1/1/1990 x",
        "x",
        "/",
        "99999999999999999999999/1/1990",
        "1/99999999999999999999999/1990",
        "1/1/99999999999999999999999",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            (void)dateVal(text);
            ADD_FAILURE() << "read as a date";
        } catch (const HostError& e) {
            // The message has to quote the text as it was given, leading blanks included, so that
            // the user can recognise the input.
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    }
}

TEST(DateVal, BlankTextGivesTheBlankDate) {
    // Blank text is a value of its own and no error, whereas any other text without a date throws.
    // Since the blank date is written as an empty text, it survives being written and read again.
    for (const char* text : {"", " ", "\t \t"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(dateVal(text).isBlank());
        EXPECT_EQ(dateVal(text), blank());
    }
    EXPECT_EQ(strVal(blank()), "");
    // The blank date must not equal a real day, or an empty field would pass for one.
    EXPECT_NE(blank(), ymd(2000, 1, 1));
}

TEST(Date, BlankHasNoParts) {
    // The blank date answers no question about its parts: callers have to test isBlank() first,
    // because each accessor throws and none returns a made-up number.
    const Date b = blank();
    EXPECT_THROW((void)year(b), HostError);
    EXPECT_THROW((void)month(b), HostError);
    EXPECT_THROW((void)day(b), HostError);
    EXPECT_THROW((void)b.ymd(), HostError);
    EXPECT_THROW((void)dow(b), HostError);
    EXPECT_THROW((void)daysInMonth(b), HostError);
}

TEST(Date, FebruaryAroundCenturyYears) {
    struct Case {
        int y, febLength;
        const char *lastFebDow, *march1Dow, *lastFebText;
    };
    // Century years are leap years only when 400 divides them: 2000 has a February 29, 1900 and
    // 2100 have none. 1996 and 1999 are the ordinary leap and common year for comparison.
    const Case cases[] = {
        {1900, 28, "Wed", "Thu", "2/28/1900"}, {1996, 29, "Thu", "Fri", "2/29/1996"},
        {1999, 28, "Sun", "Mon", "2/28/1999"}, {2000, 29, "Tue", "Wed", "2/29/2000"},
        {2100, 28, "Sun", "Mon", "2/28/2100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        // Both overloads must agree: the one given year and month, and the one given a date within
        // the month.
        EXPECT_EQ(daysInMonth(c.y, 2), c.febLength);
        EXPECT_EQ(daysInMonth(ymd(c.y, 2, 1)), c.febLength);
        const Date last = ymd(c.y, 2, c.febLength);
        EXPECT_EQ(strVal(last), c.lastFebText);
        EXPECT_EQ(dateVal(c.lastFebText), last);
        EXPECT_EQ(dow(last), c.lastFebDow);
        EXPECT_EQ(dow(ymd(c.y, 3, 1)), c.march1Dow);
        // February 29 can be made exactly in the years whose February has 29 days; otherwise
        // tryYMD returns an empty optional.
        EXPECT_EQ(Date::tryYMD(c.y, 2, 29).has_value(), c.febLength == 29);
    }
}

// Every day from 1800 to 2200: its text reads back as the same day, the days run on without a
// gap and the weekday names go round in order.
TEST(Date, RoundTripWalkOverCenturies) {
    const std::array<std::string, 7> names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // std::chrono counts the days here, so the host's dates are checked against a second calendar
    // and not against themselves.
    const chr::sys_days first = chr::year{1800} / 1 / 1;
    const chr::sys_days end = chr::year{2201} / 1 / 1;
    // Starting one day before the walk lets the first pass check its step like the rest: index 2
    // moves on to 3, so 1/1/1800 must be a Wednesday.
    Date prev = ymd(1799, 12, 31);
    size_t prevDow = 2;  // 12/31/1799 was a Tuesday
    for (chr::sys_days t = first; t < end; t += chr::days{1}) {
        const chr::year_month_day c{t};
        const Date d = ymd(int(c.year()), int(unsigned(c.month())), int(unsigned(c.day())));
        const std::string text = strVal(d);
        // The checks in this loop are fatal, since one calendar error could otherwise be reported
        // for each of some 146,000 days.
        ASSERT_EQ(text, std::to_string(month(d)) + "/" + std::to_string(day(d)) + "/" +
                            std::to_string(year(d)));
        ASSERT_EQ(dateVal(text), d) << text;
        // A day follows its predecessor in one of two ways: one higher in the same month, or day 1
        // after that month's last day. The second also covers the turn of the year, as 12/31 is
        // followed by 1/1.
        const bool nextInMonth = day(d) == day(prev) + 1 && month(d) == month(prev);
        const bool firstAfterLast = day(d) == 1 && day(prev) == daysInMonth(prev);
        ASSERT_TRUE(nextInMonth || firstAfterLast) << text;
        prevDow = (prevDow + 1) % 7;
        ASSERT_EQ(dow(d), names[prevDow]) << text;
        prev = d;
    }
    // The end of the loop is exclusive, so this confirms that the walk reached the last day of
    // 2200 and did not stop short.
    EXPECT_EQ(strVal(prev), "12/31/2200");
}

TEST(Date, RangeEnds) {
    EXPECT_EQ(strVal(ymd(100, 1, 1)), "1/1/100");
    EXPECT_EQ(strVal(ymd(9999, 12, 31)), "12/31/9999");
    EXPECT_EQ(dow(ymd(100, 1, 1)), "Fri");
    EXPECT_EQ(dow(ymd(9999, 12, 31)), "Fri");
    EXPECT_EQ(daysInMonth(100, 1), 31);
    EXPECT_EQ(daysInMonth(9999, 12), 31);
    EXPECT_THROW(ymd(99, 12, 31), HostError);
    EXPECT_THROW(ymd(10000, 1, 1), HostError);

    struct Bad {
        int y, m, d;
    };
    // The extreme integers show that the range is checked on the full int. 65536 + 2000 is the
    // telling row: cut down to 16 bits it would become 2000 and pass as a good year.
    const Bad bad[] = {{INT_MAX, 1, 1},    {INT_MIN, 1, 1},    {2000, INT_MAX, 1},
                       {2000, INT_MIN, 1}, {2000, 1, INT_MAX}, {2000, 1, INT_MIN},
                       {2000, 0, 1},       {2000, 13, 1},      {2000, 1, 0},
                       {2000, 1, 32},      {2000, 2, 30},      {99, 12, 31},
                       {10000, 1, 1},      {-2000, 1, 1},      {65536 + 2000, 1, 1}};
    for (const auto& b : bad) {
        SCOPED_TRACE(std::to_string(b.y) + " " + std::to_string(b.m) + " " + std::to_string(b.d));
        // The two ways of making a date refuse the same parts, one with an empty optional, the
        // other by throwing.
        EXPECT_FALSE(Date::tryYMD(b.y, b.m, b.d).has_value());
        EXPECT_THROW(ymd(b.y, b.m, b.d), HostError);
    }
    for (auto [y, m] : {std::pair{99, 1},
                        {10000, 1},
                        {2000, 0},
                        {2000, 13},
                        {INT_MAX, INT_MAX},
                        {INT_MIN, INT_MIN}}) {
        SCOPED_TRACE(std::to_string(y) + " " + std::to_string(m));
        EXPECT_THROW((void)daysInMonth(y, m), HostError);
    }
}

TEST(DatePattern, DayMonthYear) {
    const ShortDatePattern dmy{DateOrder::DMY, '/'};
    // Day first makes this July 9; at the end of the test the same text without a pattern is
    // September 7.
    EXPECT_EQ(dateVal("9/7/1993", dmy), ymd(1993, 7, 9));
    EXPECT_EQ(dateVal("13/1/90", dmy), ymd(1990, 1, 13));
    EXPECT_EQ(strVal(ymd(1993, 7, 9), dmy), "9/7/1993");
    // Month 13 is refused; the reader does not swap day and month to rescue the text.
    EXPECT_THROW(dateVal("1/13/1990", dmy), HostError);
    EXPECT_THROW(dateVal("1993/7/9", dmy), HostError);
    // The forms' own pattern is untouched by another one's use.
    EXPECT_EQ(strVal(ymd(1993, 7, 9)), "7/9/1993");
    EXPECT_EQ(dateVal("9/7/1993"), ymd(1993, 9, 7));
}

TEST(DatePattern, YearMonthDayWithAnotherSeparator) {
    // The padding flags are left out, so dates are written without leading zeros, as in 1993-7-9,
    // while 93-07-09 is still read. The rule for two-digit years applies in this order too.
    const ShortDatePattern ymdDash{DateOrder::YMD, '-'};
    EXPECT_EQ(dateVal("1993-7-9", ymdDash), ymd(1993, 7, 9));
    EXPECT_EQ(dateVal("93-07-09", ymdDash), ymd(1993, 7, 9));
    EXPECT_EQ(dateVal("100-1-1", ymdDash), ymd(100, 1, 1));
    EXPECT_EQ(strVal(ymd(1993, 7, 9), ymdDash), "1993-7-9");
    EXPECT_THROW(dateVal("7-9-1993", ymdDash), HostError);
    EXPECT_THROW(dateVal("1993/7/9", ymdDash), HostError);
    EXPECT_THROW(dateVal("1993-2-29", ymdDash), HostError);
}

TEST(DatePattern, RefusesSeparatorsThatCannotBeRead) {
    // A digit would run into the numbers around it, and blanks are trimmed from the text's ends.
    // Such a pattern can be built, but reading and writing with it both throw.
    for (char sep : {'5', ' ', '\t', '\0', '\n'}) {
        // Traced as a number because most of these characters would not show in the output.
        SCOPED_TRACE(int(sep));
        const ShortDatePattern bad{DateOrder::MDY, sep};
        EXPECT_THROW(dateVal("7/9/1993", bad), HostError);
        EXPECT_THROW(strVal(ymd(1993, 7, 9), bad), HostError);
    }
    EXPECT_EQ(strVal(ymd(1993, 7, 9)), "7/9/1993");
}

TEST(DateTimeText, ReadsTimeAndDate) {
    struct Case {
        const char* text;
        Date date;
        int seconds;
    };
    // Twelve is the hour that needs care: 12:01:00 am is 60 seconds into the day, and 12:00:00 pm
    // is 12 * 3600. Other pm hours gain twelve, so 1:02:03 PM counts from 13 * 3600. The last row
    // shows that extra blanks and the case of am or pm do not matter.
    const Case cases[] = {
        {"12:01:00 am 7/1/1993", ymd(1993, 7, 1), 60},
        {"12:00:00 pm 1/1/2000", ymd(2000, 1, 1), 12 * 3600},
        {"1:02:03 PM 2/29/2000", ymd(2000, 2, 29), 13 * 3600 + 2 * 60 + 3},
        {"11:59:59 pm 12/31/9999", ymd(9999, 12, 31), 86399},
        {" 09:30:00  Am \t7/9/93 ", ymd(1993, 7, 9), 9 * 3600 + 30 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime dt = dateTime(c.text);
        EXPECT_EQ(dt.date, c.date);
        EXPECT_EQ(dt.secondsOfDay, c.seconds);
    }
    EXPECT_EQ(daysInMonth(dateTime("12:01:00 am 2/1/2000")), 29);
    EXPECT_EQ(daysInMonth(dateTime("12:01:00 am 2/1/2100")), 28);
}

TEST(DateTimeText, RejectsBadText) {
    // Unlike dateVal, dateTime refuses an empty text. The time needs an hour from 1 to 12,
    // two-digit minutes and seconds up to 59, and am or pm set off by blanks; then a real date
    // must follow with nothing after it.
    const char* bad[] = {
        "",
        "7/1/1993",
        "12:01:00 am",
        "12:01:00 am   ",
        "12:01:00 7/1/1993",
        "12:01:00am 7/1/1993",
        "12:01:00 amx 7/1/1993",
        "12:01:00 xm 7/1/1993",
        "0:01:00 am 7/1/1993",
        "13:01:00 am 7/1/1993",
        "12:60:00 am 7/1/1993",
        "12:01:60 am 7/1/1993",
        "12:1:00 am 7/1/1993",
        "12:01 am 7/1/1993",
        "12:01:00:00 am 7/1/1993",
        "-1:01:00 am 7/1/1993",
        "99999999999:01:00 am 7/1/1993",
        "12:01:00 am 2/30/1993",
        "12:01:00 am 7/1/1993 x",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(dateTime(text), HostError);
    }
}

// A variable set for one test, then as it was.
class EnvFor {
  public:
    EnvFor(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, because the pointer from getenv may no longer
        // hold once the variable is changed. A null value for the new setting means the variable
        // is removed.
        if (const char* was = getenv(name)) before_ = was;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        // localtime_r need not look at TZ again by itself, so the C library is told to reread it
        // after each change, here and in the destructor.
        tzset();
    }
    ~EnvFor() {
        // A variable that was not set before is removed again, not left behind empty. Nested
        // objects undo their changes in reverse order, as C++ destroys them.
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> before_;
};

// The local day of an instant in the zone TZ names, as the C library tells it.
Date localDay(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, so 126 and 8 stand for September
    // 2026.
    return ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Today is the day where the user is, not in Greenwich: Kiritimati (UTC+14) and Pago Pago
// (UTC-11) lie 25 hours apart, so they never share a day.
TEST(Today, IsTheClocksDayInTheUsersZone) {
    // A value inherited from the surrounding environment would replace the clock and make both
    // zones report one day.
    EnvFor unpinned("DAYPICK_TODAY", nullptr);
    std::vector<Date> seen;
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        SCOPED_TRACE(zone);
        EnvFor tz("TZ", zone);
        const std::time_t before = std::time(nullptr);
        const Date t = today();
        const std::time_t after = std::time(nullptr);
        // Midnight may pass between the readings, so the day before the call and the day after it
        // are both right.
        EXPECT_TRUE(t == localDay(before) || t == localDay(after)) << strVal(t);
        EXPECT_EQ(dateVal(strVal(t)), t);
        seen.push_back(t);
    }
    // The second zone is read a moment later, but the two days could only meet if more than an
    // hour passed between the readings.
    EXPECT_NE(seen[0], seen[1]);
}

// DAYPICK_TODAY stands in for the clock's day; anything but a whole ISO day is an error that
// names the variable, never the clock's day in disguise.
TEST(Today, PinnedByTheVariable) {
    {
        EnvFor pinned("DAYPICK_TODAY", "2028-02-29");
        EXPECT_EQ(today(), ymd(2028, 2, 29));
    }
    {
        EnvFor empty("DAYPICK_TODAY", "");  // set but empty: the clock
        // Pins the zone, so that today() and localDay judge the clock by the same one.
        EnvFor tz("TZ", "UTC");
        const std::time_t before = std::time(nullptr);
        const Date t = today();
        EXPECT_TRUE(t == localDay(before) || t == localDay(std::time(nullptr)));
    }
    // The variable is read more strictly than a field: full digits, dashes and nothing around
    // them, not even the leading blank that dateVal would skip. 2027-02-29 has the right shape but
    // is no day, as 2027 is not a leap year.
    for (const char* bad : {"2027-02-29", "2026-9-1", "2026-09-1", "26-09-01", "2026/09/01",
                            "20260901", "2026-09-01x", " 2026-09-01", "1752-13-01", "tomorrow"}) {
        SCOPED_TRACE(bad);
        EnvFor pinned("DAYPICK_TODAY", bad);
        try {
            today();
            ADD_FAILURE() << "taken as " << strVal(today());
        } catch (const HostError& e) {
            EXPECT_NE(std::string(e.what()).find("DAYPICK_TODAY"), std::string::npos) << e.what();
        }
    }
}

TEST(StrVal, Integers) {
    EXPECT_EQ(strVal(0LL), "0");
    EXPECT_EQ(strVal(7LL), "7");
    EXPECT_EQ(strVal(-1993LL), "-1993");
    EXPECT_EQ(strVal(LLONG_MAX), "9223372036854775807");
    // The smallest value has no positive counterpart in its type, so code that negates first and
    // then writes the digits would overflow here.
    EXPECT_EQ(strVal(LLONG_MIN), "-9223372036854775808");
}

TEST(ValueHelpers, TypesDatesAndText) {
    const Value none;
    const Value text = std::string("7/9/1993");
    const Value date = ymd(1993, 7, 9);
    const Value number = 42LL;
    const Value yes = true;
    EXPECT_EQ(typeOf(none), ValueType::Void);
    EXPECT_EQ(typeOf(text), ValueType::String);
    EXPECT_EQ(typeOf(date), ValueType::Date);
    EXPECT_EQ(typeOf(number), ValueType::Integer);
    EXPECT_EQ(typeOf(yes), ValueType::Logical);
    EXPECT_STREQ(typeName(ValueType::Date), "Date");
    EXPECT_STREQ(typeName(ValueType::Logical), "Logical");

    EXPECT_EQ(asDate(date), ymd(1993, 7, 9));
    EXPECT_EQ(asDate(text), ymd(1993, 7, 9));
    // No value and blank text both become the blank date, while text that fails to read throws.
    // Numbers and logicals are never turned into dates.
    EXPECT_TRUE(asDate(none).isBlank());
    EXPECT_TRUE(asDate(Value{std::string("  ")}).isBlank());
    EXPECT_THROW(asDate(Value{std::string("2/30/1993")}), HostError);
    EXPECT_THROW(asDate(number), HostError);
    EXPECT_THROW(asDate(yes), HostError);

    // asString has a text for every type tried here. An empty result does not tell which it came
    // from: no value and the blank date both give one.
    EXPECT_EQ(asString(none), "");
    EXPECT_EQ(asString(text), "7/9/1993");
    EXPECT_EQ(asString(date), "7/9/1993");
    EXPECT_EQ(asString(Value{blank()}), "");
    EXPECT_EQ(asString(number), "42");
    EXPECT_EQ(asString(yes), "True");
    EXPECT_EQ(asString(Value{false}), "False");
}

}  // namespace
