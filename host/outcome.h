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
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "wait_set.h"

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
    // The signal, for Interrupted; for DisplayLost, SIGHUP when a terminal hung up (the user
    // closed it), so that a program can end by it.
    int signal = 0;
};

// A stop asked for from outside the event thread: a signal handler calls interrupt() (an
// atomic store and one write() to a descriptor, so safe there), the caller sets a deadline.
// A waiting backend wakes on the descriptor at once, and at the deadline, from the first
// instant (also while it connects to a display), and ends input with Interrupted or TimedOut.
// An idle backend wakes for nothing else: a signal stored into `signal` alone, or a deadline
// set from another thread without wake(), is seen at its next wake (only where the system gave
// no descriptor does it look every kStopCheckMs).
struct StopRequest {
    std::atomic<int> signal{0};
    // Milliseconds on std::chrono::steady_clock; 0: no deadline.
    std::atomic<std::int64_t> deadlineMs{0};

    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // Stores the signal and wakes a waiting backend; async-signal-safe.
    void interrupt(int sig) noexcept;
    // Wakes a waiting backend, which looks at the request again (after a new deadline).
    void wake() const noexcept;
    // Readable while a wake is pending, for a backend to poll beside its input; -1 when the
    // system gave no descriptor (then only kStopCheckMs holds).
    WaitHandle wakeFd() const { return wake_.handle(); }
    // Takes the pending wakes off the descriptor; the backend then looks at due().
    void clearWake() const noexcept;
    // Asks the waiting backend to stop the process, as a caught SIGTSTP asks: it gives back
    // what it holds (a terminal's modes and screen), stops the process with SIGSTOP, and once
    // continued takes it all again and draws it whole. Async-signal-safe; the pick goes on.
    void suspend() noexcept;
    // True once for each suspend() (then false until the next): for the backend.
    bool takeSuspend() const noexcept;
    // A caller that catches SIGWINCH calls resized() from its handler (async-signal-safe: a
    // wake) and sets tellsResize: a terminal backend then looks at its size whenever it wakes
    // and at no other time. Without it the terminal has no word of a new size and looks at it
    // on a slow timer of its own (the library installs no handler).
    void resized() const noexcept { wake(); }
    std::atomic<bool> tellsResize{false};
    // How long a wait may block: until the deadline (0 when due), -1 without one.
    int msUntilDeadline() const;

    // Interrupted or TimedOut when a stop is due, else None.
    InputEndInfo due() const;
    static std::int64_t nowMs();

  private:
    Wakeup wake_;
    mutable std::atomic<bool> suspend_{false};
};

// The longest a backend waits without looking at its stop request where the request has no
// wake descriptor (wakeFd() is -1), for a signal that could not wake it.
constexpr int kStopCheckMs = 1000;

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
