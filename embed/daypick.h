// daypick for C++ applications: ask the user for a date in the picker form.
//
//   #include <daypick/daypick.h>
//   auto day = daypick::pickDate(std::chrono::year{2027} / 3 / 8, "Delivery date");
//   if (day) ...   // empty after Cancel, and after every other end (see PickStatus)
//
// pick() opens a window of its own; pickOn() runs the same exchange (open the form module
// DAYPICK by name, SetDefaults, wait, close) on a host the application already runs.
//
// Threading: one picker at a time in the process, from any one thread at a time (the picker
// runs on the thread that calls pick(), which returns when it has closed). A pick() while
// another is open, from another thread, returns CannotShow with "a picker is already open" at
// once. pickOn() runs on the caller's host and thread, under the host's own rules.
//
// The library installs no signal handler, changes no environment variable or locale, and
// puts back the X error handlers it uses while its window is open; a program that wants
// signals to end the picker stores them into a StopRequest it hands over in
// PickOptions::stop. One that catches SIGTSTP can call StopRequest::suspend() from its
// handler: the picker gives the terminal back, stops the process, and takes the terminal
// again when the process is continued.
#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "daypick_version.h"  // DAYPICK_VERSION, e.g. "2.0.0"
#include "export.h"
#include "host/outcome.h"

namespace daypick {

namespace host {
class Host;
struct StopRequest;
}  // namespace host
using host::StopRequest;

// Where the picker is shown.
enum class Ui {
    Auto,      // in a window when a display answers, else on the terminal (/dev/tty)
    Window,    // a window only
    Terminal,  // the terminal only
};

// The weekday in the calendar's first column.
enum class FirstWeekday {
    Sunday,  // as the picker is stored
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Locale,  // the caller's LC_TIME says (Monday in most of Europe): the default
};

// The colours the picker is shown in.
enum class Theme {
    Light,  // the picker's own look: the default
    Dark,   // a dark desktop and form, light text
    // Dark when GTK_THEME names a dark variant ("Adwaita:dark") or the desktop portal's colour
    // scheme prefers dark, asked of the session bus for at most a fifth of a second; else light
    Auto,
};

struct PickOptions {
    std::string prompt;                 // empty: "Select a date"
    int scale = 0;                      // window scale 1..4; 0: from the display
    std::vector<std::string> formPath;  // empty: the installed form modules
    // 0: wait for the user however long it takes. Else the deadline, counted from the call
    // of pick() (before the display is even reached), is written into the stop request for
    // the pick's length, and the deadline found there is put back when the pick returns.
    int timeoutSeconds = 0;
    // Looked at while the picker waits, from the first instant: a signal stored into it ends
    // the picker with Interrupted, its deadline with TimedOut. Null: pick() uses its own.
    StopRequest* stop = nullptr;
    std::function<void(const std::string&)> trace;  // status-line texts and message boxes
    std::string title;                              // the window's title; empty: the form's own
    int minWidth = 0, minHeight = 0;  // the window's least size in pixels; 0: as needed
    // Where the window stands on the screen, as an X geometry's +X+Y or -X-Y asks: `x` pixels
    // from the screen's left edge to the window's (from right edge to right edge with
    // fromRight), `y` likewise from the top (bottom). Empty: the window manager places the
    // window. A Wayland compositor always places it.
    struct Position {
        int x = 0, y = 0;
        bool fromRight = false, fromBottom = false;
    };
    std::optional<Position> position;
    // The buttons' captions; '&' or '_' marks the Alt key ("&Yes" and "_Yes": Alt+Y; "&&" and
    // "__" are the characters); empty: "Ok" and "Cancel" with Alt+O and Alt+C.
    std::string okLabel, cancelLabel;
    Ui ui = Ui::Auto;  // where the picker is shown
    FirstWeekday firstWeekday = FirstWeekday::Locale;
    Theme theme = Theme::Light;  // in the window and on the terminal alike
    // For the daypick programs themselves, never needed by an application: a faster window
    // start that changes the process environment (XCOMPOSEFILE, and LC_ALL during the
    // start); off, the library changes none.
    bool fastStart = false;
    // The first and the last day the user may choose; empty: no bound on that side. Days
    // outside are shown dimmed and cannot be chosen. A default date outside, or a first day
    // after the last, is BadDefault; with no default date, today outside the range starts on
    // the nearest end.
    std::optional<std::chrono::year_month_day> minDate, maxDate;
    // Marked days: drawn so that they stand out, each note (plain text; control characters
    // are shown escaped) on the status line while the day is pointed at or has the focus.
    struct Mark {
        std::chrono::year_month_day day;
        std::string note;
    };
    std::vector<Mark> marks;
    // The keys of other date pickers in the calendar: Enter and Space choose the focused day,
    // the arrows go on into the months around (Left and Right a day, Up and Down a week),
    // Home and End go to the start and the end of the week. Off: the picker's own keys.
    bool commonKeys = false;
    // The ISO 8601 week numbers in a column before the calendar's rows, each row numbered by
    // its Monday's week; the picker widens by that column. Off: as the picker is stored.
    bool showWeeks = false;
};

// How a pick ended.
enum class PickStatus {
    Chosen,       // the user chose `date` (OK, Alt+O, a double click on a day)
    Cancelled,    // Cancel, Alt+C, Escape, or the user closed the window
    TimedOut,     // the timeout (or the stop request's deadline) came first
    CannotShow,   // no display, the display lost while open, fonts or the form module
                  // missing, the window destroyed by another program; `error` names the cause
    Interrupted,  // a signal stored into the stop request; `signal` is its number
    BadDefault,   // the caller's default date is no date the picker supports, or lies outside
                  // the range, or the range is no range; `error` says why
    Failed,       // an internal error (a programmer's misuse of the form host); `error` says what
};

struct PickResult {
    PickStatus status = PickStatus::Cancelled;
    std::optional<std::chrono::year_month_day> date;  // set when Chosen
    std::string error;  // one line, for CannotShow, BadDefault, Failed
    // For Interrupted, the signal stored into the stop request. For CannotShow, SIGHUP when
    // the terminal hung up under the picker (the user closed it; the stop request is left as
    // it was), so that a program can end by it as the kernel's SIGHUP would end it.
    int signal = 0;
};

// In a window of its own; the default date is today when empty.
DAYPICK_API PickResult pick(std::optional<std::chrono::year_month_day> defaultDate,
                            const PickOptions& options = {});

// The short form: the chosen day, or empty for every other end.
DAYPICK_API std::optional<std::chrono::year_month_day> pickDate(
    std::optional<std::chrono::year_month_day> defaultDate = {}, const std::string& prompt = {});

// On the caller's own host, with whatever backend (and stop request) it runs.
DAYPICK_API PickResult pickOn(host::Host& host,
                              std::optional<std::chrono::year_month_day> defaultDate,
                              const std::string& prompt);
// The same with options: of them the prompt, the captions, the first weekday, the range, the
// marks, commonKeys and showWeeks are read; the rest belongs to the window pick() opens.
DAYPICK_API PickResult pickOn(host::Host& host,
                              std::optional<std::chrono::year_month_day> defaultDate,
                              const PickOptions& options);

}  // namespace daypick
