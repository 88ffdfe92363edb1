/*
 * Turns text and numbers into checked calendar dates and writes them back as text. Text is
 * trimmed, split at the pattern's separator and read part by part; partIndex says which part is
 * the month, the day or the year, for reading and writing alike. Real dates are built in
 * Date::tryYMD, where blank_ is cleared, so a Date that is not blank holds an existing day in the
 * supported years. Bad input ends in a HostError, thrown for text by badDate and badDateTime,
 * which quote the text they were given.
 */
#include "date.h"

#include <array>
#include <cstdlib>
#include <ctime>

namespace daypick::host {

namespace chr = std::chrono;

namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool inYears(int year) {
    return year >= kMinYear && year <= kMaxYear;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

// The number written by 1..maxDigits decimal digits; -1 for an empty part, a longer one or
// one with anything but digits. The length is checked first, so nothing can overflow.
int digitsValue(std::string_view part, size_t maxDigits) {
    // With at most four digits asked for in this code, n stays below 10000. A sign is refused as a
    // non-digit, so -1 cannot be mistaken for a value read.
    if (part.empty() || part.size() > maxDigits) return -1;
    int n = 0;
    for (char c : part) {
        if (!isDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Splits s at sep into exactly three parts (any of them may be empty); false otherwise.
bool splitThree(std::string_view s, char sep, std::array<std::string_view, 3>& parts) {
    size_t n = 0;
    size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the last part.
    // "1//1990" gives "1", "" and "1990"; the empty part is refused later by digitsValue.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != sep) continue;
        // A fourth part, as in "1/2/3/4", stops here before it is written past the array.
        if (n == parts.size()) return false;
        parts[n++] = s.substr(start, i - start);
        start = i + 1;
    }
    return n == parts.size();
}

[[noreturn]] void badDate(std::string_view text, const std::string& why) {
    throw HostError("Bad date \"" + std::string(text) + "\": " + why);
}

[[noreturn]] void badDateTime(std::string_view text, const std::string& why) {
    throw HostError("Bad date-time \"" + std::string(text) + "\": " + why);
}

[[noreturn]] void blankHasNo(const char* what) {
    throw HostError(std::string("The blank date has no ") + what);
}

// Where the month, the day and the year stand in the pattern's three parts.
struct PartIndex {
    size_t month, day, year;
};
// For DMY, "25.12.1994" has the day in part 0, the month in part 1 and the year in part 2, hence
// {1, 0, 2}. MDY leaves the switch for the return at the end, so every path returns a value.
PartIndex partIndex(DateOrder order) {
    switch (order) {
        case DateOrder::DMY:
            return {1, 0, 2};
        case DateOrder::YMD:
            return {1, 2, 0};
        case DateOrder::MDY:
            break;
    }
    return {0, 1, 2};
}

}  // namespace

Date Date::fromYMD(int year, int month, int day) {
    // tryYMD holds the rules for what a date is; this form only turns its nullopt into an error.
    if (auto d = tryYMD(year, month, day)) return *d;
    throw HostError("No such date: year " + std::to_string(year) + ", month " +
                    std::to_string(month) + ", day " + std::to_string(day));
}

Date Date::fromYMD(const std::chrono::year_month_day& ymd) {
    return fromYMD(static_cast<int>(ymd.year()),
                   static_cast<int>(static_cast<unsigned>(ymd.month())),
                   static_cast<int>(static_cast<unsigned>(ymd.day())));
}

std::optional<Date> Date::tryYMD(int year, int month, int day) {
    // Bounds first: chrono's year, month and day hold only small ranges.
    if (!inYears(year) || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                            chr::day{static_cast<unsigned>(day)}};
    // The bounds above let 31 April or 29 February 2023 through; ok() knows the length of each
    // month and leap years.
    if (!ymd.ok()) return std::nullopt;
    Date d;
    d.blank_ = false;
    d.ymd_ = ymd;
    return d;
}

int Date::year() const {
    if (blank_) blankHasNo("year");
    return static_cast<int>(ymd_.year());
}

int Date::month() const {
    if (blank_) blankHasNo("month");
    return static_cast<int>(static_cast<unsigned>(ymd_.month()));
}

int Date::day() const {
    if (blank_) blankHasNo("day");
    return static_cast<int>(static_cast<unsigned>(ymd_.day()));
}

// Guards callers such as dow: without the throw, a blank date would hand its unset ymd_ to the
// weekday arithmetic.
chr::year_month_day Date::ymd() const {
    if (blank_) blankHasNo("calendar day");
    return ymd_;
}

namespace {
// The pattern itself, once its separator is known to be one a text can be read back with.
ShortDatePattern checked(ShortDatePattern pattern) {
    // As an unsigned value, a byte from 0x80 up is not taken for a control character where char is
    // signed. The space, 0x20, passes the first test and is caught by isBlankChar.
    const unsigned char c = static_cast<unsigned char>(pattern.separator);
    if (c < 0x20 || c == 0x7f || isBlankChar(pattern.separator) || isDigit(pattern.separator))
        throw HostError("A date separator must be a visible character other than a digit");
    return pattern;
}
}  // namespace

Date blank() {
    return Date{};
}

// The one place the calendar asks the clock. DAYPICK_TODAY=YYYY-MM-DD stands in for the
// clock's day, so that pictures and runs that show today can be made on any day; a value
// that is no such date is an error, never a silent fallback to the clock.
Date today() {
    // A variable set to the empty string counts as unset, and the clock is asked.
    if (const char* pinned = std::getenv("DAYPICK_TODAY"); pinned && *pinned) {
        try {
            // The length is tested because dateVal takes one-digit parts and short years:
            // "2026-9-1" has eight characters and falls through to the error below. A HostError
            // from dateVal is dropped so that the message names the variable.
            if (std::string_view(pinned).size() == 10)
                return dateVal(pinned, ShortDatePattern{DateOrder::YMD, '-'});
        } catch (const HostError&) {
        }
        throw HostError(std::string("DAYPICK_TODAY is no date: \"") + pinned +
                        "\" (expected year-month-day, as 2026-09-01)");
    }
    const std::time_t now = chr::system_clock::to_time_t(chr::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local)) throw HostError("The system clock gives no local date");
    // tm counts years from 1900 and months from 0: 126 and 8 mean September 2026.
    return Date::fromYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Date dateVal(std::string_view text) {
    const std::string_view s = trimmed(text);
    // Tests the shape only, with the length first so that the indexing stays inside the text.
    // "1994-13-45" therefore counts as ISO and fails as such, rather than being tried in the
    // locale's pattern.
    const bool iso = s.size() == 10 && s[4] == '-' && s[7] == '-' &&
                     digitsValue(s.substr(0, 4), 4) >= 0 && digitsValue(s.substr(5, 2), 2) >= 0 &&
                     digitsValue(s.substr(8, 2), 2) >= 0;
    if (iso) return dateVal(text, kIsoDatePattern);
    return dateVal(text, localeDatePattern());
}

// Reads the three parts of the pattern, each checked for its digits before its
// value, then the month, the year and the day against the calendar.
Date dateVal(std::string_view text, ShortDatePattern pattern) {
    const ShortDatePattern p = checked(pattern);
    const std::string_view s = trimmed(text);
    if (s.empty()) return Date{};
    std::array<std::string_view, 3> parts;
    if (!splitThree(s, p.separator, parts))
        badDate(text, std::string("expected month, day and year joined by '") + p.separator + "'");
    const PartIndex at = partIndex(p.order);
    const int month = digitsValue(parts[at.month], 2);
    if (month < 0) badDate(text, "the month must be one or two digits");
    const int day = digitsValue(parts[at.day], 2);
    if (day < 0) badDate(text, "the day must be one or two digits");
    const std::string_view yearText = parts[at.year];
    // One digit is refused here and five or more by digitsValue; both end as -1.
    int year = yearText.size() < 2 ? -1 : digitsValue(yearText, 4);
    if (year < 0) badDate(text, "the year must be two, three or four digits");
    // The number of digits decides, not the value: "29" becomes 2029 and "30" becomes 1930, while
    // "0099" stays 99 and is refused below as too early.
    if (yearText.size() == 2) year += year < kTwoDigitYearPivot ? 2000 : 1900;

    if (month < 1 || month > 12) badDate(text, "there is no month " + std::to_string(month));
    if (!inYears(year))
        badDate(text, "the year must lie between " + std::to_string(kMinYear) + " and " +
                          std::to_string(kMaxYear));
    // The month and the year must have passed their checks by now: daysInMonth throws for a bad
    // one itself, with a message that does not quote the text.
    if (day < 1 || day > daysInMonth(year, month))
        badDate(text, "that month has no day " + std::to_string(day));
    return Date::fromYMD(year, month, day);
}

int month(const Date& d) {
    return d.month();
}
int day(const Date& d) {
    return d.day();
}
int year(const Date& d) {
    return d.year();
}

// The names are English whatever the locale, unlike those of calendarNames. 25 December 1994
// encodes as 0 and gives "Sun".
std::string dow(const Date& d) {
    const chr::weekday wd{chr::sys_days{d.ymd()}};
    return kDayNames[wd.c_encoding()];  // c_encoding: Sunday 0 .. Saturday 6
}

int daysInMonth(const Date& d) {
    return daysInMonth(d.year(), d.month());
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw HostError("There is no month " + std::to_string(month));
    if (!inYears(year)) throw HostError("The year " + std::to_string(year) + " is not supported");
    // chrono works out the last day, leap years included: February has 29 days in 2024 and 28 in
    // 1900.
    const chr::year_month_day_last last{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                                        chr::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Reads "hh:mm:ss am|pm" and a date after it; 12 am is midnight and 12 pm is noon.
DateTime dateTime(std::string_view text) {
    std::string_view s = trimmed(text);
    size_t end = 0;
    while (end < s.size() && !isBlankChar(s[end])) ++end;
    std::array<std::string_view, 3> hms;
    if (!splitThree(s.substr(0, end), ':', hms))
        badDateTime(text, "expected a time hh:mm:ss first");
    const int hour = digitsValue(hms[0], 2);
    // digitsValue alone would take a single digit, so the size is tested first: "9:5:00" fails
    // while "9:05:00" passes. The -1 then falls to the range check below.
    const int minute = hms[1].size() == 2 ? digitsValue(hms[1], 2) : -1;
    const int second = hms[2].size() == 2 ? digitsValue(hms[2], 2) : -1;
    if (hour < 1 || hour > 12 || minute < 0 || minute > 59 || second < 0 || second > 59)
        badDateTime(text, "the time must be 1..12 hours and 00..59 minutes and seconds");

    s = trimmed(s.substr(end));
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const bool am = s.size() >= 2 && lower(s[0]) == 'a' && lower(s[1]) == 'm';
    const bool pm = s.size() >= 2 && lower(s[0]) == 'p' && lower(s[1]) == 'm';
    // What follows the two letters must be a blank or the end, so "amx" fails here; a bare "am"
    // passes and is refused below for its missing date.
    if (!(am || pm) || (s.size() > 2 && !isBlankChar(s[2])))
        badDateTime(text, "expected am or pm after the time");
    const std::string_view dateText = trimmed(s.substr(2));
    if (dateText.empty()) badDateTime(text, "expected a date after the time");

    DateTime dt;
    dt.date = dateVal(dateText, kShortDatePattern);
    // hour % 12 turns 12 into 0 before the afternoon's 12 hours are added: 12:30:15 pm is (0 + 12)
    // * 3600 + 30 * 60 + 15 = 45015, and 12:00:00 am is 0. The largest result is 86399.
    dt.secondsOfDay = ((hour % 12) + (pm ? 12 : 0)) * 3600 + minute * 60 + second;
    return dt;
}

int daysInMonth(const DateTime& dt) {
    return daysInMonth(dt.date);
}

std::string strVal(const Date& d, ShortDatePattern pattern) {
    // Checked before the blank date returns, so an unusable separator is an error whatever the
    // date.
    const ShortDatePattern p = checked(pattern);
    if (d.isBlank()) return "";
    std::array<std::string, 3> parts;
    const PartIndex at = partIndex(p.order);
    const auto twoDigits = [](int n, bool pad) {
        return (pad && n < 10 ? "0" : "") + std::to_string(n);
    };
    // Each part goes to the slot its order gives it, so the join below is the same for all orders:
    // 3 January 2020 as padded DMY with '.' is "03.01.2020".
    parts[at.month] = twoDigits(d.month(), p.padMonth);
    parts[at.day] = twoDigits(d.day(), p.padDay);
    // No padding and no cut to two digits: years start at 100, so the text has at least three
    // digits and dateVal reads it back as written, without the century rule.
    parts[at.year] = std::to_string(d.year());
    return parts[0] + p.separator + parts[1] + p.separator + parts[2];
}

std::string strVal(const Date& d) {
    return strVal(d, localeDatePattern());
}

std::string strVal(long long n) {
    return std::to_string(n);
}

}  // namespace daypick::host
