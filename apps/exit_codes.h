// The exit codes of the daypick command, as data: the code of each way a run can end, what
// the run leaves on standard output and standard error, and the lines of --help made of them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "embed/daypick.h"

namespace daypick::apps {

enum class ExitCode : int {
    Chosen = 0,        // a date chosen and written
    Cancelled = 1,     // Cancel, Alt+C, Escape or the window closed by the user
    Usage = 2,         // a usage error or bad input
    CannotShow = 3,    // the picker cannot be shown or stops being shown; an internal error
    WriteFailed = 4,   // the chosen date (the help, the trace) could not be written
    TimedOut = 5,      // --timeout ran out
    SignalBase = 128,  // + the signal's number
};

struct ExitRow {
    std::string_view end;   // how the run ended
    std::string_view code;  // its exit code, as text ("128 + signal" for the signals)
    std::string_view out;   // what it leaves on standard output
    std::string_view err;   // and on standard error
};

// The rows, in the order --help and the manual (docs/usage.md) give them.
const std::vector<ExitRow>& exitTable();

// The "Exit codes:" block of --help, one line per row.
std::string exitCodeHelp();

// The exit code of a pick's end: Chosen 0 (before the date is written), Cancelled 1,
// BadDefault 2, CannotShow and Failed 3, TimedOut 5, Interrupted 128 + the signal, and
// CannotShow after the terminal hung up 129 (SIGHUP).
int exitCodeFor(const PickResult& r);

}  // namespace daypick::apps
