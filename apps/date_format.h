// The chosen date as the command line prints it: the host's date text, or a strftime pattern.
#pragma once
#include <string>

#include "host/date.h"

namespace daypick::apps {

// Checks a strftime pattern: known conversions only, neither of those that name a time zone
// (%z, %Z), at most 256 characters, and a non-empty result. False with the reason in `why`.
bool checkDateFormat(const std::string& pattern, std::string& why);

// The date in a strftime pattern (checked first), or in the host's date text for "". Every
// field comes from the calendar date itself (weekday, day of the year, ISO week), never from
// a local-time conversion, so no time zone can move the day; the time of day is midnight.
// Names (%A %a %B %b %c %x %X %p) follow the process's LC_TIME locale; %c, %x and %X are the
// locale's patterns less any time zone in them. The one exception is %s: the seconds since the
// epoch of the day's first instant in the process's zone (TZ), its local midnight or, on a day
// whose midnight a clock change skipped, the first instant that the day has.
std::string formatDate(const host::Date& d, const std::string& pattern);

}  // namespace daypick::apps
