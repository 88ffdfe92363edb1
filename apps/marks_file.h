// Marked days from the command line: `--mark DATE[=NOTE]` and the lines of a `--marks FILE`
// (`DATE NOTE`, blank lines and `#` comments skipped). The file is read as untrusted input:
// its size, its lines' lengths and the number of marks are bounded, and every refusal names
// the file and the line.
#pragma once
#include <string>
#include <vector>

#include "host/date.h"
#include "host/outcome.h"

namespace daypick::apps {

struct DayMark {
    host::Date day;
    std::string note;  // as given; the picker shows it as plain text
};

inline constexpr std::size_t kMarksFileMaxBytes = 1 << 20;
inline constexpr std::size_t kMarksLineMaxBytes = 1000;
inline constexpr std::size_t kMaxMarks = 10000;

// A date in the locale's pattern (25.12.1994 in German), year-month-day (1994-12-25) or, where
// the locale's separator is not '/', month/day/year (12/25/1994); false for anything else.
// Where two readings could differ, the locale's wins: 3/1/2027 is the 3rd of January in
// French, the 1st of March in German and English.
bool readCliDate(const std::string& text, host::Date& out);

// One --mark value; false with `error` (no program name) when its date is no date.
bool parseMarkOption(const std::string& value, DayMark& out, std::string& error);

// The marks of a file, added to `out`; false with `error` ("--marks FILE:LINE: ...", always
// beginning with "--marks ", which a caller may name otherwise) on the first
// bad line, a file too large or unreadable, or too many marks. A pipe or a FIFO is waited for
// until its writer ends it; a signal stored into `stop` ends that wait (false, and the caller
// ends by the signal).
bool readMarksFile(const std::string& path, std::vector<DayMark>& out, std::string& error,
                   const host::StopRequest* stop = nullptr);

}  // namespace daypick::apps
