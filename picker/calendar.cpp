#include "picker/calendar.h"

namespace daypick::picker {

using daypick::host::HostError;

namespace {

void requireReal(const Date& d, const char* op) {
    if (d.isBlank()) throw HostError(std::string(op) + " needs a date, not the blank date");
}

// The date at year y, month m, with d's day lowered to that month's length; d itself when
// y lies outside the supported years.
Date clampedTo(const Date& d, int y, int m) {
    // Steps from the first or last supported year arrive here one year outside the range.
    if (y < daypick::host::kMinYear || y > daypick::host::kMaxYear) return d;
    // 31 January becomes 28 or 29 February; stepping back then gives that day in January, not the
    // 31st.
    const int length = nMonthLength(y, m);
    return Date::fromYMD(y, m, d.day() > length ? length : d.day());
}

}  // namespace

int nWeekdayOffset(const Date& d, int nFirstWeekday) {
    requireReal(d, "nWeekdayOffset");
    const auto first = Date::fromYMD(d.year(), d.month(), 1);
    const int nWeekday =
        static_cast<int>(std::chrono::weekday{std::chrono::sys_days{first.ymd()}}.c_encoding());
    // A 1st on Sunday (0) in a week starting on Monday (1) gives -1, wrapped to 6 empty cells.
    return nWeekdayMod(nWeekday - nFirstWeekday);
}

namespace {
// The ISO week of a Monday: its Thursday names the week's year, and the weeks count from the
// one that holds that year's first Thursday.
int nIsoWeekOfMonday(std::chrono::sys_days monday) {
    using namespace std::chrono;
    const sys_days thursday = monday + days{3};
    const year y = year_month_day{thursday}.year();
    return static_cast<int>((thursday - sys_days{y / January / 1}).count() / 7) + 1;  // 1..53
}
}  // namespace

int nIsoWeek(const Date& d) {
    requireReal(d, "nIsoWeek");
    using namespace std::chrono;
    const sys_days day{d.ymd()};
    return nIsoWeekOfMonday(day - (weekday{day} - Monday));  // the Monday on or before
}

int nRowWeek(const Date& d, int nRow, int nFirstWeekday) {
    requireReal(d, "nRowWeek");
    using namespace std::chrono;
    const sys_days first{year{d.year()} / d.month() / 1};
    // The row's first cell, then the column of Monday counted from the first weekday.
    const sys_days rowStart = first + days{7 * nRow - nWeekdayOffset(d, nFirstWeekday)};
    return nIsoWeekOfMonday(rowStart + days{nWeekdayMod(1 - nFirstWeekday)});
}

int nWeekdayMod(int n) {
    // The remainder keeps the sign of n, so 7 is added and the sum reduced again.
    return ((n % 7) + 7) % 7;
}

int nMonthLength(int year, int month) {
    return daypick::host::daysInMonth(year, month);
}

Date dIncreasedDate(const Date& d, std::string_view aPeriod) {
    requireReal(d, "dIncreasedDate");
    const int y = d.year();
    const int m = d.month();
    if (aPeriod == "MONTH") return m == 12 ? clampedTo(d, y + 1, 1) : clampedTo(d, y, m + 1);
    return clampedTo(d, y + 1, m);
}

Date dDecreasedDate(const Date& d, std::string_view aPeriod) {
    requireReal(d, "dDecreasedDate");
    const int y = d.year();
    const int m = d.month();
    if (aPeriod == "MONTH") return m == 1 ? clampedTo(d, y - 1, 12) : clampedTo(d, y, m - 1);
    return clampedTo(d, y - 1, m);
}

int nDayCell(const Date& d, int nFirstWeekday) {
    requireReal(d, "nDayCell");
    return nWeekdayOffset(d, nFirstWeekday) + d.day();
}

}  // namespace daypick::picker
