/*
 * Reads the month and weekday names and the week's first day from the caller's LC_TIME through
 * glibc's nl_langinfo_l, and hands the texts on as UTF-8. Each text passes through ToUtf8, where
 * an empty result marks a failed conversion and makes the caller fall back to the English tables.
 * calendarNames gathers the whole set in one pass; longMonthName and longWeekdayName pick one
 * entry out of it, while monthNameInDate asks the locale itself because it needs another form of
 * the month.
 */
#include "host/calendar_names.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <chrono>
#include <cstdint>
#include <cstring>

#include "host/parts/caller_locale.h"

namespace daypick::host {

namespace {

const std::array<std::string, 12> kEnglishMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 7> kEnglishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
const std::array<std::string, 7> kEnglishShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Text in the locale's character set as UTF-8; empty when it cannot be converted.
class ToUtf8 {
  public:
    explicit ToUtf8(const char* codeset) {
        // glibc names plain ASCII, the C locale's set, ANSI_X3.4-1968. ASCII text is valid UTF-8
        // already, so for both sets cd_ stays at -1 and the text passes through unchanged.
        if (std::strcmp(codeset, "UTF-8") != 0 && std::strcmp(codeset, "ANSI_X3.4-1968") != 0)
            cd_ = iconv_open("UTF-8", codeset);
    }
    ~ToUtf8() {
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;
    std::string operator()(const char* text) const {
        if (cd_ == iconv_t(-1)) return text;
        std::string out(std::strlen(text) * 4 + 4, '\0');
        char* in = const_cast<char*>(text);
        size_t inLeft = std::strlen(text);
        char* to = out.data();
        size_t toLeft = out.size();
        // Puts the descriptor back in its initial state, so a conversion that broke off midway
        // cannot affect the next one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &to, &toLeft) == size_t(-1)) return {};
        out.resize(out.size() - toLeft);
        return out;
    }

  private:
    iconv_t cd_ = iconv_t(-1);
};

// glibc's first weekday counts from 1, from the weekday of its week-1stday date (a day such
// as 19971130, a Sunday).
int firstWeekdayOf(locale_t loc) {
    const int first = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, loc)[0]);
    // glibc hands this item over as a number in the pointer's place, so it must never be
    // dereferenced: 19971130 splits below into 1997, 11 and 30.
    const auto origin = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, loc)));
    namespace chr = std::chrono;
    const chr::year_month_day ymd{chr::year(static_cast<int>(origin / 10000)),
                                  chr::month((origin / 100) % 100), chr::day(origin % 100)};
    const int originDay =
        ymd.ok() ? static_cast<int>(chr::weekday{chr::sys_days{ymd}}.c_encoding()) : 0;
    if (first < 1 || first > 7) return originDay;
    // With a Sunday origin (0), first = 2 gives (0 + 2 - 1) % 7 = 1, Monday; with a Monday origin
    // (1), first = 1 gives 1 as well.
    return (originDay + first - 1) % 7;
}

}  // namespace

CalendarNames calendarNames() {
    CalendarNames names;
    names.months = kEnglishMonths;
    names.weekdays = kEnglishDays;
    names.shortWeekdays = kEnglishShort;
    CallerLocale loc;
    if (!loc.get()) return names;
    ToUtf8 utf8(nl_langinfo_l(CODESET, loc.get()));
    // Filled apart from names, so that one failed text yields the full English set and not a mix
    // of two languages.
    CalendarNames read;
    bool ok = true;
    for (int i = 0; i < 12; ++i) {
        read.months[i] = utf8(nl_langinfo_l(static_cast<nl_item>(ALTMON_1 + i), loc.get()));
        ok = ok && !read.months[i].empty();
    }
    for (int i = 0; i < 7; ++i) {
        read.weekdays[i] = utf8(nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc.get()));
        read.shortWeekdays[i] = utf8(nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc.get()));
        ok = ok && !read.weekdays[i].empty() && !read.shortWeekdays[i].empty();
    }
    // Set before ok is tested: the locale's first weekday holds even when its names could not be
    // converted.
    names.firstWeekday = firstWeekdayOf(loc.get());
    if (!ok) return names;
    read.firstWeekday = names.firstWeekday;
    if (const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc.get()))
        read.language = std::string(name).substr(0, std::string(name).find_first_of("_.@"));
    read.english = read.months == kEnglishMonths && read.weekdays == kEnglishDays &&
                   read.shortWeekdays == kEnglishShort;
    return read;
}

std::string longMonthName(int month) {
    if (month < 1 || month > 12) return {};
    return calendarNames().months[month - 1];
}

std::string monthNameInDate(int month) {
    if (month < 1 || month > 12) return {};
    CallerLocale loc;
    if (!loc.get()) return kEnglishMonths[static_cast<std::size_t>(month - 1)];
    ToUtf8 utf8(nl_langinfo_l(CODESET, loc.get()));
    std::string name = utf8(nl_langinfo_l(static_cast<nl_item>(MON_1 + month - 1), loc.get()));
    return name.empty() ? kEnglishMonths[static_cast<std::size_t>(month - 1)] : name;
}

std::string longWeekdayName(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    return calendarNames().weekdays[weekday];
}

}  // namespace daypick::host
