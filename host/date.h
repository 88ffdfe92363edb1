// The host's date type and date functions.
//
// A Date is one calendar day without time of day, or the blank date (no day at all).
// Supported years: 100 to 9999. Every operation that would leave that range fails with
// HostError (or, for the stepping rules, leaves the date unchanged), so nothing wraps.
//
// Dates are read and shown in the short date pattern of the caller's LC_TIME (its d_fmt):
// month/day/year without leading zeros in C and en_US (the stored pattern), day.month.year
// with them in German, and so on; the year always in full (two-digit years are read with the
// century rule below). A reader or writer may also be handed a pattern of its own.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"

namespace daypick::host {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

class Date {
  public:
    Date() = default;  // the blank date

    // A real date from numbers; HostError when it is no day or lies outside the years supported.
    static Date fromYMD(int year, int month, int day);
    // The same without throwing: nullopt for no day or a year out of range.
    static std::optional<Date> tryYMD(int year, int month, int day);
    // From a calendar day; HostError as fromYMD.
    static Date fromYMD(const std::chrono::year_month_day& ymd);

    bool isBlank() const { return blank_; }
    // The parts; HostError on the blank date.
    int year() const;
    int month() const;
    int day() const;
    std::chrono::year_month_day ymd() const;  // HostError on the blank date

    friend bool operator==(const Date&, const Date&) = default;

  private:
    bool blank_ = true;
    std::chrono::year_month_day ymd_{};
};

// The order of the parts in the short date pattern.
enum class DateOrder { MDY, DMY, YMD };
struct ShortDatePattern {
    DateOrder order = DateOrder::MDY;
    char separator = '/';
    // Written with a leading zero below 10 (reading takes one or two digits either way).
    bool padDay = false;
    bool padMonth = false;
    friend bool operator==(const ShortDatePattern&, const ShortDatePattern&) = default;
};
// The stored pattern, month/day/year without leading zeros: the C locale's, and the one the
// forms' own date texts are composed in.
inline constexpr ShortDatePattern kShortDatePattern{};
// ISO 8601, year-month-day; read in every locale in its full shape, YYYY-MM-DD.
inline constexpr ShortDatePattern kIsoDatePattern{DateOrder::YMD, '-', true, true};
// The pattern of a d_fmt text: the order of %d (or %e), %m and %y (or %Y), their one
// separator, and leading zeros where the locale writes %d and %m (never for %e). The year is
// always written in full. Where the locale writes words between the parts (Japanese
// "%Y年%m月%d日"), the numbers are joined by '/' as its people write a date in digits
// (1994/12/25); a visible character followed by blanks is that character (Hungarian
// "%Y. %m. %d.": 1994.12.25), and a closing word or separator after the last part is left out.
// A month/day/year pattern joined by '/' is the stored one, leading zeros or not; a d_fmt that
// is not three such parts (or %D, %F, %x) gives the stored pattern.
ShortDatePattern datePatternOf(std::string_view dFmt);
// The pattern of the calling thread's LC_TIME (the global locale's when the thread has none).
ShortDatePattern localeDatePattern();
// Two-digit years: 00..29 read as 2000..2029, 30..99 as 1930..1999.
constexpr int kTwoDigitYearPivot = 30;

Date blank();
// The local calendar day of the clock, or the day DAYPICK_TODAY names (YYYY-MM-DD).
Date today();
// Reads text in the locale's pattern (localeDatePattern), or in ISO 8601 when it has that
// shape, YYYY-MM-DD ("1994-12-25"); nothing else. As dateVal(text, pattern) for either.
Date dateVal(std::string_view text);
// Reads text in the given pattern. Empty text (or only blanks) gives the blank date;
// anything else that is no date in the supported years throws HostError.
// Blanks (spaces, tabs) are allowed around the text, never inside it ("1 / 1/1990" fails).
// Each part is a run of digits without sign: month and day one or two digits (leading zero
// allowed), the year two digits (century rule above), three or four digits (taken as written,
// so "1/1/100" is the year 100 and "1/1/0099" lies outside the supported years).
// A pattern whose separator is a digit, a blank or a control character is a HostError.
Date dateVal(std::string_view text, ShortDatePattern pattern);
// The parts, with HostError on a blank date.
int month(const Date& d);
int day(const Date& d);
int year(const Date& d);
// "Sun" .. "Sat"; HostError on a blank date.
std::string dow(const Date& d);
// 28..31 for the month of d; HostError on a blank date.
int daysInMonth(const Date& d);
// HostError for a month outside 1..12 or a year outside the supported years.
int daysInMonth(int year, int month);

// A date with a time of day, as read from "hh:mm:ss am 7/1/1993": the hour 1..12 in one or
// two digits, minutes and seconds in two, "am" or "pm" in any case, then a date (not blank)
// in the stored pattern, whatever the locale (the forms compose these texts); blanks between
// the parts.
struct DateTime {
    Date date;
    int secondsOfDay = 0;
};
DateTime dateTime(std::string_view text);  // HostError on bad text
int daysInMonth(const DateTime& dt);

// Text forms: the date in the locale's pattern (localeDatePattern) or in the one given, with
// leading zeros where the pattern has them ("" for blank), and integers in decimal without
// leading zeros. (A pattern with a separator that cannot be read is a HostError, as for
// dateVal.)
std::string strVal(const Date& d);
std::string strVal(const Date& d, ShortDatePattern pattern);
std::string strVal(long long n);

}  // namespace daypick::host
