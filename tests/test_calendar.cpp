// The picker's calendar rules: weekday offsets, day cells, and month and year steps with the
// day clamp, including the ends of the supported years.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "host/date.h"
#include "picker/calendar.h"

namespace {

using daypick::host::Date;
using daypick::host::HostError;
using namespace daypick::picker;

Date ymd(int y, int m, int d) {
    return Date::fromYMD(y, m, d);
}

TEST(Calendar, WeekdayOffsetsAndDayCells) {
    struct Case {
        Date date;
        int offset, cell;
    };
    const Case cases[] = {
        {ymd(1993, 7, 1), 4, 5},   {ymd(1993, 7, 31), 4, 35}, {ymd(1993, 8, 1), 0, 1},
        {ymd(1998, 2, 1), 0, 1},   {ymd(1998, 2, 28), 0, 28}, {ymd(1993, 5, 1), 6, 7},
        {ymd(1993, 5, 31), 6, 37}, {ymd(2000, 2, 29), 2, 31}, {ymd(1993, 6, 15), 2, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(daypick::host::strVal(c.date));
        EXPECT_EQ(nWeekdayOffset(c.date), c.offset);
        EXPECT_EQ(nDayCell(c.date), c.cell);
    }
}

// The offset counts from the week's first day: a month that starts on it has no empty cell.
TEST(Calendar, OffsetsFromTheFirstWeekday) {
    struct Case {
        Date date;
        int first, offset, cell;
    };
    const Case cases[] = {
        {ymd(1998, 2, 1), 1, 6, 7},    // a Sunday, Monday first: the last column
        {ymd(1998, 2, 28), 1, 6, 34},  //
        {ymd(1993, 5, 1), 1, 5, 6},    // a Saturday, Monday first
        {ymd(1993, 5, 31), 1, 5, 36},  //
        {ymd(1993, 11, 1), 1, 0, 1},   // a Monday, Monday first
        {ymd(1993, 5, 1), 6, 0, 1},    // a Saturday, Saturday first
        {ymd(1993, 7, 1), 4, 0, 1},    // a Thursday, Thursday first
        {ymd(1993, 7, 1), 5, 6, 7},    // a Thursday, Friday first
        {ymd(1993, 7, 1), 0, 4, 5},    // Sunday first, as stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(daypick::host::strVal(c.date) + " first " + std::to_string(c.first));
        EXPECT_EQ(nWeekdayOffset(c.date, c.first), c.offset);
        EXPECT_EQ(nDayCell(c.date, c.first), c.cell);
    }
}

// Whatever day the week starts on, every month of a few centuries fits the 37 cells.
TEST(Calendar, EveryFirstWeekdayFitsTheGrid) {
    for (int first = 0; first < 7; ++first)
        for (int y = 1900; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m) {
                const Date last = ymd(y, m, daypick::host::daysInMonth(y, m));
                ASSERT_LE(nDayCell(ymd(y, m, 1), first), 7);
                ASSERT_LE(nDayCell(last, first), 37) << y << "/" << m << " first " << first;
            }
}

TEST(Calendar, SteppingWithTheDayClamp) {
    enum Dir { Up, Down };
    struct Case {
        Date from;
        Dir dir;
        const char* period;
        Date to;
    };
    const Case cases[] = {
        {ymd(2000, 1, 31), Up, "MONTH", ymd(2000, 2, 29)},
        {ymd(2001, 1, 31), Up, "MONTH", ymd(2001, 2, 28)},
        {ymd(2001, 2, 28), Up, "MONTH", ymd(2001, 3, 28)},
        {ymd(1993, 5, 31), Up, "MONTH", ymd(1993, 6, 30)},
        {ymd(1993, 7, 31), Down, "MONTH", ymd(1993, 6, 30)},
        {ymd(2000, 3, 31), Down, "MONTH", ymd(2000, 2, 29)},
        {ymd(2000, 12, 15), Up, "MONTH", ymd(2001, 1, 15)},
        {ymd(2001, 1, 15), Down, "MONTH", ymd(2000, 12, 15)},
        {ymd(1996, 2, 29), Up, "YEAR", ymd(1997, 2, 28)},
        {ymd(1996, 2, 29), Down, "YEAR", ymd(1995, 2, 28)},
        {ymd(1997, 2, 28), Down, "YEAR", ymd(1996, 2, 28)},
        {ymd(1999, 2, 28), Up, "YEAR", ymd(2000, 2, 28)},
        // Only "MONTH" itself steps by a month; any other text steps by a year.
        {ymd(1993, 7, 9), Up, "month", ymd(1994, 7, 9)},
        {ymd(1993, 7, 9), Down, "", ymd(1992, 7, 9)},
        {ymd(1993, 7, 9), Up, "DAY", ymd(1994, 7, 9)},
        // The ends of the supported years: a step past them leaves the date.
        {ymd(9999, 12, 15), Up, "MONTH", ymd(9999, 12, 15)},
        {ymd(9999, 12, 15), Up, "YEAR", ymd(9999, 12, 15)},
        {ymd(9999, 1, 31), Up, "YEAR", ymd(9999, 1, 31)},
        {ymd(100, 1, 15), Down, "MONTH", ymd(100, 1, 15)},
        {ymd(100, 1, 15), Down, "YEAR", ymd(100, 1, 15)},
        {ymd(100, 12, 31), Down, "YEAR", ymd(100, 12, 31)},
        {ymd(9999, 11, 30), Up, "MONTH", ymd(9999, 12, 30)},
        {ymd(9998, 12, 31), Up, "YEAR", ymd(9999, 12, 31)},
        {ymd(9998, 12, 31), Up, "MONTH", ymd(9999, 1, 31)},
        {ymd(100, 2, 28), Down, "MONTH", ymd(100, 1, 28)},
        {ymd(101, 1, 1), Down, "MONTH", ymd(100, 12, 1)},
        {ymd(101, 3, 31), Down, "YEAR", ymd(100, 3, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(daypick::host::strVal(c.from) + (c.dir == Up ? " up " : " down ") + c.period);
        const Date got =
            c.dir == Up ? dIncreasedDate(c.from, c.period) : dDecreasedDate(c.from, c.period);
        EXPECT_EQ(daypick::host::strVal(got), daypick::host::strVal(c.to));
    }
}

// Every month of 1900..2100: the 1st in cells 1..7, the last day in 28..37, each month
// beginning on the weekday after the previous month's last day, and stepping by a month
// from the 1st reaching the next month's 1st.
TEST(Calendar, EveryMonthFitsTheGrid) {
    int expectedOffset = nWeekdayOffset(ymd(1900, 1, 1));
    EXPECT_EQ(expectedOffset, 1);  // January 1, 1900 was a Monday
    for (int y = 1900; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(y));
            const int length = nMonthLength(y, m);
            ASSERT_EQ(length, daypick::host::daysInMonth(y, m));
            const Date first = ymd(y, m, 1);
            const Date last = ymd(y, m, length);
            ASSERT_EQ(nWeekdayOffset(first), expectedOffset);
            ASSERT_EQ(nWeekdayOffset(last), expectedOffset);
            ASSERT_GE(nDayCell(first), 1);
            ASSERT_LE(nDayCell(first), 7);
            ASSERT_GE(nDayCell(last), 28);
            ASSERT_LE(nDayCell(last), 37);
            if (y < 2100 || m < 12) {
                const Date next = dIncreasedDate(first, "MONTH");
                ASSERT_EQ(dDecreasedDate(next, "MONTH"), first);
                ASSERT_EQ(next.day(), 1);
            }
            expectedOffset = (expectedOffset + length) % 7;
        }
    }
}

// ISO weeks around New Year: the week of Monday 2026-12-28 is week 53 of 2026 up to Sunday
// 2027-01-03; Monday 2024-12-30 begins week 1 of 2025.
TEST(Calendar, IsoWeeksAcrossYearEnds) {
    struct Case {
        Date date;
        int week;
    };
    const Case cases[] = {
        {ymd(2026, 12, 27), 52}, {ymd(2026, 12, 28), 53}, {ymd(2027, 1, 1), 53},
        {ymd(2027, 1, 3), 53},   {ymd(2027, 1, 4), 1},    {ymd(2024, 12, 29), 52},
        {ymd(2024, 12, 30), 1},  {ymd(2025, 1, 5), 1},    {ymd(2025, 1, 6), 2},
        {ymd(2020, 12, 31), 53}, {ymd(2021, 1, 3), 53},   {ymd(2005, 1, 1), 53},
        {ymd(2005, 1, 3), 1},    {ymd(2008, 12, 29), 1},  {ymd(1994, 12, 25), 51},
        {ymd(2000, 2, 29), 9},   {ymd(2027, 12, 31), 52}, {ymd(2028, 1, 2), 52},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nIsoWeek(c.date), c.week)
            << c.date.year() << "-" << c.date.month() << "-" << c.date.day();
}

// A row's week is its Monday's: with Sunday first the Sunday that opens a row lies in the week
// before (Sunday 2027-01-03 is in week 53, its row is week 1).
TEST(Calendar, RowWeeksFromEachFirstWeekday) {
    struct Case {
        Date month;
        int first;                 // 0 Sunday, 1 Monday, 6 Saturday
        std::array<int, 6> weeks;  // rows 0..5
    };
    const Case cases[] = {
        {ymd(2026, 12, 1), 0, {49, 50, 51, 52, 53, 1}},
        {ymd(2026, 12, 1), 1, {49, 50, 51, 52, 53, 1}},
        {ymd(2027, 1, 20), 0, {53, 1, 2, 3, 4, 5}},
        {ymd(2027, 1, 20), 1, {53, 1, 2, 3, 4, 5}},
        {ymd(2024, 12, 1), 0, {49, 50, 51, 52, 1, 2}},
        {ymd(2024, 12, 1), 1, {48, 49, 50, 51, 52, 1}},
        {ymd(2026, 12, 1), 6, {49, 50, 51, 52, 53, 1}},
        {ymd(1994, 12, 25), 0, {48, 49, 50, 51, 52, 1}},
        {ymd(2021, 2, 1), 1, {5, 6, 7, 8, 9, 10}},
        {ymd(2021, 2, 1), 0, {5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(nRowWeek(c.month, r, c.first), c.weeks[static_cast<std::size_t>(r)])
                << c.month.year() << "-" << c.month.month() << " first " << c.first << " row " << r;
}

TEST(Calendar, BlankDateIsRefused) {
    const Date b = daypick::host::blank();
    EXPECT_THROW(nWeekdayOffset(b), HostError);
    EXPECT_THROW(nDayCell(b), HostError);
    EXPECT_THROW(dIncreasedDate(b, "MONTH"), HostError);
    EXPECT_THROW(dDecreasedDate(b, "YEAR"), HostError);
    EXPECT_THROW(nMonthLength(2000, 13), HostError);
}

}  // namespace
