#include "date_format.h"

#include <langinfo.h>

#include <chrono>
#include <ctime>
#include <tuple>
#include <vector>

#include "apps/program_text.h"

namespace daypick::apps {

namespace {
// The calendar date as a struct tm at midnight, filled without mktime.
std::tm calendarTm(const host::Date& d) {
    using namespace std::chrono;
    year_month_day ymd = d.ymd();
    sys_days day{ymd};
    std::tm tm{};
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    tm.tm_yday = static_cast<int>((day - sys_days{ymd.year() / January / 1}).count());
    tm.tm_isdst = 0;
    return tm;
}
// A locale's own pattern with its zone conversions (%Z, %z) taken out, with the blank that
// set them apart: en_US's "%a %d %b %Y %r %Z" becomes "%a %d %b %Y %r".
std::string withoutZone(const char* localePattern) {
    std::string out;
    const std::string in = localePattern ? localePattern : "";
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 1 < in.size()) {
            if (in[i + 1] == 'Z' || in[i + 1] == 'z') {
                ++i;
                if (!out.empty() && out.back() == ' ')
                    out.pop_back();
                else if (i + 1 < in.size() && in[i + 1] == ' ')
                    ++i;
                continue;
            }
            out += in[i];
            out += in[++i];
            continue;
        }
        out += in[i];
    }
    return out;
}

// The pattern with %c, %x, %X and %r spelt out in the locale's own conversions, less any
// zone: strftime would print the process's zone there, and a date has none. A locale's
// pattern may bring in another of them (en_US's %c holds %r, ar_EG's %r holds %Z), so each is
// spelt out again, a few levels deep; one the locale leaves empty stays for strftime, whose
// own fallback has no zone.
std::string spelledOut(const std::string& pattern, int depth = 0) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        const char c = pattern[++i];
        const nl_item item = c == 'c'   ? D_T_FMT
                             : c == 'x' ? D_FMT
                             : c == 'X' ? T_FMT
                             : c == 'r' ? T_FMT_AMPM
                                        : nl_item{-1};
        const char* own = item != nl_item{-1} && depth < 3 ? nl_langinfo(item) : nullptr;
        if (own && *own)
            out += spelledOut(withoutZone(own), depth + 1);
        else
            out += {'%', c};
    }
    return out;
}

bool sameDay(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

// The first instant of the date in the process's zone (TZ), as seconds since the epoch: its
// local midnight, or where a clock change skipped midnight (America/Sao_Paulo on 2018-11-04
// went from 23:59:59 to 01:00), the first instant that the day has. mktime with tm_isdst
// -1 leaves a skipped or a doubled time to the C library, so each reading of midnight it
// gives is checked against localtime_r, the earliest that is midnight wins, and without one
// the change itself is looked for: the first second whose local date is the day.
long long dayStart(const host::Date& d) {
    const std::tm day = calendarTm(d);
    bool found = false;
    std::time_t best = 0;
    for (int dst : {-1, 0, 1}) {
        std::tm tm = day;
        tm.tm_isdst = dst;
        const std::time_t t = std::mktime(&tm);
        std::tm back{};
        if (!localtime_r(&t, &back) || !sameDay(back, day) || back.tm_hour || back.tm_min ||
            back.tm_sec)
            continue;
        if (!found || t < best) best = t, found = true;
    }
    if (found) return best;
    // No zone is more than a day and a few hours off UTC: the day starts within 30 hours of
    // its midnight in UTC, and the local date only grows over that span when midnight is gone.
    using namespace std::chrono;
    const long long utc = duration_cast<seconds>(sys_days{d.ymd()}.time_since_epoch()).count();
    long long lo = utc - 30 * 3600, hi = utc + 30 * 3600;  // lo before the day, hi in or after
    auto atOrAfter = [&](long long s) {
        const std::time_t t = static_cast<std::time_t>(s);
        std::tm tm{};
        if (!localtime_r(&t, &tm)) return s >= utc;
        return std::tie(tm.tm_year, tm.tm_mon, tm.tm_mday) >=
               std::tie(day.tm_year, day.tm_mon, day.tm_mday);
    };
    while (hi - lo > 1) {
        const long long mid = lo + (hi - lo) / 2;
        (atOrAfter(mid) ? hi : lo) = mid;
    }
    return hi;
}

// The pattern with each %s written out as the day's first instant; "%%" is left for strftime.
std::string withEpochSeconds(const std::string& pattern, const host::Date& d) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                out += std::to_string(dayStart(d));
            } else {
                out += pattern[i];
                out += pattern[i + 1];
            }
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}
}  // namespace

bool checkDateFormat(const std::string& pattern, std::string& why) {
    static const std::string kAllowed = "aAbBcCdDeFgGhHIjmMnprsRStTuUVwWxXyY%";
    if (pattern.size() > 256) {
        why = programText("longer than 256 characters");
        return false;
    }
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 >= pattern.size()) {
            why = programText("unknown conversion %");
            return false;
        }
        char c = pattern[++i];
        if (c == 'z' || c == 'Z') {
            why = programText("%{letter} needs a time zone, and a date has none",
                              {{"letter", std::string(1, c)}});
            return false;
        }
        if (kAllowed.find(c) == std::string::npos) {
            why = programText("unknown conversion %{letter}", {{"letter", std::string(1, c)}});
            return false;
        }
    }
    // Only %p can come out empty (locales without AM/PM), and it does so for every date.
    if (formatDate(host::Date::fromYMD(2001, 3, 8), pattern).empty()) {
        why = programText("gives an empty date");
        return false;
    }
    return true;
}

std::string formatDate(const host::Date& d, const std::string& pattern) {
    if (pattern.empty()) return host::strVal(d);
    std::tm tm = calendarTm(d);
    // A trailing mark makes every result non-empty, so 0 from strftime always means "too
    // small": the buffer grows until the whole text fits.
    const std::string marked = spelledOut(withEpochSeconds(pattern, d)) + "|";
    for (size_t size = 256; size <= (size_t{1} << 20); size *= 2) {
        std::vector<char> buf(size);
        size_t n = std::strftime(buf.data(), buf.size(), marked.c_str(), &tm);
        if (n > 0) return std::string(buf.data(), n - 1);
    }
    return {};  // unreachable for a checked pattern: 256 conversions fit in far less
}

}  // namespace daypick::apps
