// The command lines of daypick and daypick-demo: what a caller asks for, checked and
// converted, and the help, manual page and shell completions made from the same options.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "apps/date_format.h"
#include "apps/exit_codes.h"
#include "apps/marks_file.h"
#include "embed/daypick.h"
#include "host/date.h"

namespace daypick::apps {

// The exit codes the parse ends with, from the one table in exit_codes.h.
inline constexpr int kExitChosen = static_cast<int>(ExitCode::Chosen);
inline constexpr int kExitCancelled = static_cast<int>(ExitCode::Cancelled);
inline constexpr int kExitUsage = static_cast<int>(ExitCode::Usage);
inline constexpr int kExitCannotShow = static_cast<int>(ExitCode::CannotShow);
inline constexpr int kExitTimeout = static_cast<int>(ExitCode::TimedOut);

struct CliRequest {
    host::Date defaultDate;            // blank: today
    host::Date minDate, maxDate;       // the first and the last day allowed; blank: no bound
    std::vector<DayMark> marks;        // --mark and --marks, in the order given
    bool commonKeys = false;           // --keys common
    std::string prompt;                // empty: the picker's own "Select a date"
    std::string dateFormat;            // empty: the host's date text
    int timeoutSeconds = 0;            // 0: none
    std::string title;                 // empty: the form's own title
    int width = 0, height = 0;         // the window's least size in pixels; 0: as the desktop needs
    std::string okLabel, cancelLabel;  // empty: the picker's own; '&' marks the hot key
    // --geometry's +X+Y; empty: the window manager places the window.
    std::optional<PickOptions::Position> position;
    std::string display;     // the X display; empty: $DISPLAY
    std::string screenshot;  // render the picker as it opens to this PNG and exit
    int scale = 0;           // 0: from the display
    std::string trace;       // write the status line and message boxes to this file
    std::vector<std::string> formPath;
    Ui ui = Ui::Auto;  // --ui: window, terminal or (by default) the window when a display answers
    FirstWeekday firstWeekday = FirstWeekday::Locale;  // --first-weekday
    Theme theme = Theme::Light;                        // --theme
    bool showWeeks = false;                            // --show-weeks
};

// Parses daypick's arguments into `out`. Returns -1 to go on, or the exit code to end with
// now; `text` is then what to print: help, version, manual page or completions (standard
// output) or one error line (standard error). `today` (blank: the real one) gives the parts
// of the default date that --day, --month and --year leave out. A signal stored into `stop`
// ends the wait for a --marks pipe; the caller then ends by it, whatever this returned.
int parseCli(int argc, const char* const* argv, CliRequest& out, std::string& text, bool& toStdout,
             const host::Date& today = {}, const host::StopRequest* stop = nullptr);

struct DemoRequest {
    std::vector<std::string> formPath;
    int scale = 0;
    std::string trace;
    std::string screenshot;
    bool firstFrameExit = false;
    Ui ui = Ui::Auto;  // --ui: window, terminal or (by default) the window when a display is named
    Theme theme = Theme::Light;  // --theme
};

// The same for daypick-demo, with the same exit codes.
int parseDemoCli(int argc, const char* const* argv, DemoRequest& out, std::string& text,
                 bool& toStdout);

// Control characters become blanks: a prompt is shown, never interpreted.
std::string cleanPrompt(const std::string& prompt);

// A button label with '_' before its hot-key letter ("__" for '_') in the library's form:
// the mark as '&', a '&' of the text as "&&", "__" kept (the library reads it as '_').
std::string ampersandLabel(const std::string& underscored);

}  // namespace daypick::apps
