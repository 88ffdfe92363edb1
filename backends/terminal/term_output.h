// The terminal's output on a thread of its own: ncurses writes to the terminal with blocking
// writes that it repeats until all is taken, so a terminal whose output nobody reads any more
// (a stalled connection) would hold the caller's thread in write() for good, where neither a
// stop nor a deadline is served. The backend hands each call that writes to this thread and
// waits for it beside the stop request; a send given up on leaves the thread blocked there,
// holding ncurses, which nothing touches again.
#pragma once
#include <locale.h>

#include <functional>
#include <memory>

namespace daypick::host {
struct StopRequest;
}

namespace daypick::terminal {

class OutputThread {
  public:
    OutputThread() = default;
    ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    enum class Sent { Done, Stopped, HungUp };
    // Runs `call` (ncurses' calls that write, nothing of the caller's) on the thread in `loc`,
    // and waits until it returns, the stop request falls due (or wakes with a stop), or the
    // terminal `fd` hangs up; on those two the call is given up on (stuck() from then on).
    // Runs it here when no thread can be started.
    Sent send(std::function<void()> call, locale_t loc, int fd, const host::StopRequest* stop);
    // A send was given up on: ncurses belongs to the blocked thread.
    bool stuck() const { return stuck_; }

  private:
    struct State;
    std::shared_ptr<State> state_;
    bool stuck_ = false;
};

}  // namespace daypick::terminal
