// The picker's calendar rules: the weekday offset of a month, month lengths, stepping a date
// by a month or a year with the day clamped, and the day cell that shows a date.
// Pure functions of their arguments. None accepts the blank date (HostError).
#pragma once
#include <string_view>

#include "host/date.h"

namespace daypick::picker {

using daypick::host::Date;

// The weekday of the 1st of d's month counted from the week's first day (nFirstWeekday,
// Sunday 0 .. Saturday 6), 0 .. 6: the empty cells before it.
int nWeekdayOffset(const Date& d, int nFirstWeekday = 0);
// 28..31, from the host's daysInMonth.
int nMonthLength(int year, int month);
// One month later for "MONTH", one year later for any other period; the day is lowered to
// the new month's length. A step past the supported years leaves the date as it is.
Date dIncreasedDate(const Date& d, std::string_view aPeriod);
// The same, one month or one year earlier.
Date dDecreasedDate(const Date& d, std::string_view aPeriod);
// 1..37: the day cell of d in its month's grid, nWeekdayOffset(d, nFirstWeekday) + day.
int nDayCell(const Date& d, int nFirstWeekday = 0);
// 1..53: the ISO 8601 week of d (weeks begin on Monday; week 1 holds the year's first
// Thursday, so the days around New Year may belong to the year before or after).
int nIsoWeek(const Date& d);
// The ISO week of grid row nRow (0..5) of d's month drawn from nFirstWeekday: the week of the
// Monday that stands in that row, inside the month or in the months around it.
int nRowWeek(const Date& d, int nRow, int nFirstWeekday = 0);
// The weekday of a day name's number, Sunday 0 .. Saturday 6, for any whole number of days
// (the first weekday plus a column, say).
int nWeekdayMod(int n);

}  // namespace daypick::picker
