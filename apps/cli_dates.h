// The forms in which the command line reads a date, told in the user's words.
#pragma once
#include <string>

namespace daypick::apps {

// Empty where LC_TIME's pattern is the stored month/day/year (the command line's texts name
// month/day/year and year-month-day themselves); else the forms read, as "day.month.year
// (25.12.1994), month/day/year (12/25/1994) or year-month-day (1994-12-25)" (month/day/year
// only where the locale's separator is not '/').
std::string cliDateForms();

}  // namespace daypick::apps
