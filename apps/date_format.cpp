#include "date_format.h"

#include <langinfo.h>

#include <chrono>
#include <ctime>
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
}  // namespace

bool checkDateFormat(const std::string& pattern, std::string& why) {
    static const std::string kAllowed = "aAbBcCdDeFgGhHIjmMnprRStTuUVwWxXyY%";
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
        if (c == 'z' || c == 'Z' || c == 's') {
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
    const std::string marked = spelledOut(pattern) + "|";
    for (size_t size = 256; size <= (size_t{1} << 20); size *= 2) {
        std::vector<char> buf(size);
        size_t n = std::strftime(buf.data(), buf.size(), marked.c_str(), &tm);
        if (n > 0) return std::string(buf.data(), n - 1);
    }
    return {};  // unreachable for a checked pattern: 256 conversions fit in far less
}

}  // namespace daypick::apps
