// The calendar's words in the caller's locale (LC_TIME): the month and weekday names and the
// day a week starts on. Read through a copy of the calling thread's locale, so nothing global
// is changed or needed; the texts are UTF-8 whatever the locale's own character set.
#pragma once
#include <array>
#include <string>

namespace daypick::host {

struct CalendarNames {
    std::array<std::string, 12> months;        // standalone long names, January first
    std::array<std::string, 7> weekdays;       // long names, Sunday first
    std::array<std::string, 7> shortWeekdays;  // the locale's abbreviations, Sunday first
    int firstWeekday = 0;                      // the locale's first day: 0 Sunday .. 6 Saturday
    // The language of LC_TIME ("es" for es_ES.UTF-8); empty for the C locale.
    std::string language;
    // The names are the C locale's (English): the stored texts of a form stay as they are.
    bool english = true;
};

// The calling thread's LC_TIME names; the C locale's when the locale cannot be read.
CalendarNames calendarNames();

// The long names, for readers that speak them (accessibility): month 1..12, weekday
// 0 Sunday .. 6 Saturday; empty out of range.
std::string longMonthName(int month);
std::string longWeekdayName(int weekday);
// A month's name as a date writes it (the format form, which some languages inflect: the
// caption's is the standalone one); empty out of range.
std::string monthNameInDate(int month);

}  // namespace daypick::host
