// How things end, for every layer of the host and its callers.
//
// - A bad typed date (and every other run-time error that the forms' failure guard is there
//   for) is a HostError (error.h).
// - An expected end of a wait is a value, not an exception: the form returned a value, it was
//   closed, or input ended, and why (InputEnd).
// - A programmer's misuse of the host (an undeclared method, a wrong signature, an object that
//   a form does not have) is a MisuseError.
// - A resource the picker cannot be shown without (a display, a font, a form module) is missing:
//   CannotShowError, or InputEnd::CannotShow when it goes while input runs.
#pragma once
#include <atomic>
#include <cstdint>
#include <chrono>
#include <stdexcept>
#include <string>

namespace daypick::host {

// Why a backend's input ended for good (nextInput returned false).
enum class InputEnd {
    None,         // it has not ended
    Closed,       // the user closed the window (or the script ran out)
    DisplayLost,  // the display went away, or the window was destroyed by someone else
    CannotShow,   // a resource the window needs is missing or the display cannot show it
    Interrupted,  // a signal asked the program to stop
    TimedOut,     // the caller's deadline passed
};

struct InputEndInfo {
    InputEnd why = InputEnd::None;
    std::string detail;  // one line for the user, naming the cause, where there is one
    int signal = 0;      // the signal, for Interrupted
};

// A stop asked for from outside the event thread: a signal handler writes `signal` (lock-free,
// so safe there), the caller sets a deadline. Backends look at it at least every 50 ms while
// they wait, from the first instant (also while they connect to a display), and end input with
// Interrupted or TimedOut.
struct StopRequest {
    std::atomic<int> signal{0};
    // Milliseconds on std::chrono::steady_clock; 0: no deadline.
    std::atomic<std::int64_t> deadlineMs{0};

    // Interrupted or TimedOut when a stop is due, else None.
    InputEndInfo due() const;
    static std::int64_t nowMs();
};

// A programmer's misuse of the host; never the user's doing, never caught by a form.
class MisuseError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Something the picker cannot be shown without is missing.
class CannotShowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline std::int64_t StopRequest::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline InputEndInfo StopRequest::due() const {
    if (int s = signal.load(std::memory_order_relaxed)) return {InputEnd::Interrupted, {}, s};
    std::int64_t d = deadlineMs.load(std::memory_order_relaxed);
    if (d > 0 && nowMs() >= d) return {InputEnd::TimedOut, {}, 0};
    return {};
}

}  // namespace daypick::host
