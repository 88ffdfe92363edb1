// The command line of the daypick command: what a script asks for, checked and converted.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/date.h"

namespace daypick::apps {

// Exit codes of the daypick command.
enum Exit : int {
    kExitChosen = 0,     // a date was chosen and printed
    kExitCancelled = 1,  // Cancel, or the window was closed
    kExitUsage = 2,      // a usage error or bad input
    kExitCannotShow = 3, // no display, or the picker cannot be opened
    kExitTimeout = 5,    // --timeout ran out
};

struct CliRequest {
    host::Date defaultDate;  // blank: today
    std::string prompt;      // empty: the picker's own "Select a date"
    std::string dateFormat;  // empty: the host's date text
    double timeoutSeconds = 0;  // 0: none
    std::string screenshot;  // render the picker as it opens to this PNG and exit
    int scale = 0;           // 0: from the display
    std::string trace;       // write the status line and message boxes to this file
    std::vector<std::string> formPath;
    int ui = 0;  // 0: the window when a display answers, else the terminal; 1: window; 2: terminal
};

// Parses the arguments into `out`. Returns -1 to go on, or the exit code to end with now;
// `text` is then what to print: help (standard output) or one error line (standard error).
int parseCli(int argc, const char* const* argv, CliRequest& out, std::string& text, bool& toStdout);

// Checks a strftime pattern; false with the offending conversion in `bad`.
bool checkDateFormat(const std::string& pattern, std::string& bad);
// The date in a strftime pattern (checked first), or in the host's date text for "".
std::string formatDate(const host::Date& d, const std::string& pattern);
// Control characters become blanks: a prompt is shown, never interpreted.
std::string cleanPrompt(const std::string& prompt);

}  // namespace daypick::apps
