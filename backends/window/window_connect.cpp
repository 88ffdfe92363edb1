// The window backend's connection to the display: SDL's video comes up on a thread of its own
// while the caller's thread sleeps in one poll over the thread's "done" descriptor and the
// stop request's, until the display's time is up, so that a display that accepts the
// connection and never answers costs a bounded wait, and a signal or the caller's deadline
// ends the start at once.
#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/window/bus_probe.h"
#include "backends/window/joined_thread.h"
#include "backends/window/wayland_watch.h"
#include "backends/window/window.h"
#include "backends/window/x11_watch.h"
#include "host/errno_text.h"
#include "host/event_wait.h"
#include "host/host_text.h"

namespace daypick::host {

namespace {

// How long a display may take to accept us and make a window.
constexpr int kConnectMs = 8000;
// How long the compositor may take to list its globals before SDL starts.
constexpr int kAskGlobalsMs = 500;
// How long the session bus may take to answer once the display's time is up.
constexpr int kBusAskMs = 300;

// Shared by the caller and the connecting thread, which may outlive the caller's wait.
struct Connection {
    Connection() : doneFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Connection() {
        if (doneFd >= 0) ::close(doneFd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::mutex m;
    int doneFd;  // readable once the thread has finished
    bool finished = false;
    bool abandoned = false;
    bool ok = false;
    std::string error;
    SDL_Window* window = nullptr;
};

// The process's one connecting thread, owned from its start to its end: a start given up on
// (a stop, a display that never answers) leaves it running, holding Xlib's lock and SDL's
// video, so the next start waits for it to end and joins it, and the process's end gives it
// a moment to end before leaving it blocked (it touches only what it holds itself).
class Connector {
  public:
    ~Connector() {
        std::lock_guard<std::mutex> lock(m_);
        if (!thread_.joinable()) return;
        if (waitDone(kExitWaitMs))
            thread_.join();
        else
            thread_.detach();
    }
    // Starts `run` on the connecting thread for `c`; false when an earlier one is still
    // running (busy() then says so).
    template <class Run>
    bool start(const std::shared_ptr<Connection>& c, Run&& run) {
        std::lock_guard<std::mutex> lock(m_);
        if (thread_.joinable()) {
            if (!waitDone(0)) return false;
            thread_.join();
        }
        current_ = c;
        thread_ = JoinedThread(std::forward<Run>(run));
        return true;
    }
    // The descriptor readable once the earlier thread has ended; -1 when none is running.
    int busyFd() {
        std::lock_guard<std::mutex> lock(m_);
        if (!thread_.joinable() || waitDone(0)) return -1;
        return current_->doneFd;
    }

  private:
    // Holds m_. Whether the thread has ended its work, waiting up to `ms` for it.
    bool waitDone(int ms) {
        {
            std::lock_guard<std::mutex> lock(current_->m);
            if (current_->finished) return true;
        }
        pollfd p{current_->doneFd, POLLIN, 0};
        if (ms <= 0 || ::poll(&p, 1, ms) <= 0) return false;
        std::lock_guard<std::mutex> lock(current_->m);
        return current_->finished;
    }
    static constexpr int kExitWaitMs = 200;
    std::mutex m_;
    JoinedThread thread_;
    std::shared_ptr<Connection> current_;
};

Connector& connector() {
    static Connector owner;
    return owner;
}

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// SDL's drivers that show nothing and have no input of their own (their event pump does
// nothing): the dummy and the offscreen one.
bool showsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL's video and a small hidden window (through which the display's properties are read
// before the first frame). A driver that shows nothing counts only when asked for by name.
void bringUp(const std::shared_ptr<Connection>& c, bool driverAsked) {
    bool ok = false;
    bool lost = !x11::guarded([&] { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
    std::string error = ok ? "" : lost ? hostText(N_("the connection was lost")) : SDL_GetError();
    SDL_Window* w = nullptr;
    if (ok) {
        if (!driverAsked && showsNothing(SDL_GetCurrentVideoDriver())) {
            ok = false;
            error = hostText(N_("no display answers"));
        } else if (!x11::guarded([&] {
                       w = SDL_CreateWindow("Daypick", SDL_WINDOWPOS_UNDEFINED,
                                            SDL_WINDOWPOS_UNDEFINED, 1, 1, SDL_WINDOW_HIDDEN);
                   })) {
            ok = false;
            lost = true;
            w = nullptr;
            error = hostText(N_("the connection was lost"));
        } else if (!w) {
            ok = false;
            error = hostText(N_("cannot create a window: {why}"), {{"why", SDL_GetError()}});
        }
        // After a broken connection SDL's video is left as it is (its teardown would talk to
        // the dead server).
        if (!ok && !lost) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::lock_guard<std::mutex> lock(c->m);
    if (c->abandoned) {
        // Nobody waits any more: leave SDL as it was.
        if (w) SDL_DestroyWindow(w);
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        w = nullptr;
        ok = false;
    }
    c->finished = true;
    c->ok = ok;
    c->error = error;
    c->window = w;
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(c->doneFd, &one, sizeof one);
}

// Milliseconds from now until `t`, 0 when it has passed.
int msUntil(std::chrono::steady_clock::time_point t) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(t - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

// Connects to the display named by the environment, on the software path, and makes the
// window hidden. False with inputEnd() set: CannotShow (nothing named, an error, no answer in
// time) or the stop that came first. Called by startBoth().
bool WindowBackend::connect(std::string& error) {
    const std::string asked = envOr("SDL_VIDEODRIVER");
    const std::string display = envOr("DISPLAY");
    const std::string wayland = envOr("WAYLAND_DISPLAY");
    if (asked.empty() && display.empty() && wayland.empty()) {
        error = hostText(N_("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectMs);
    // An earlier start that was given up on may still be connecting: this one waits for it to
    // end, as long as its own stop and the display's time allow.
    for (int busy = connector().busyFd(); busy >= 0; busy = connector().busyFd()) {
        InputEndInfo due = stop() ? stop()->due() : InputEndInfo{};
        const int left = msUntil(giveUp);
        if (due.why == InputEnd::None && left > 0) {
            WaitSet own;
            own.add(busy);
            if (waitForEvents(*this, own, left) >= 0) continue;
            due = {InputEnd::CannotShow,
                   hostText(N_("cannot wait for the display: {why}"), {{"why", errnoText(errno)}}),
                   0};
        }
        if (due.why == InputEnd::None)
            due = {InputEnd::CannotShow,
                   hostText(N_("an earlier connection to a display that does not answer is "
                               "still waiting")),
                   0};
        error = due.detail;
        endInput(due);
        return false;
    }
    // The driver is chosen here rather than probed: a Wayland probe with no Wayland display
    // speaks on standard error. X11 where there is an X display (XWayland too), else Wayland.
    const bool onWayland = asked.empty() ? display.empty() : asked == "wayland";
    if (asked.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, onWayland ? "wayland" : "x11");
    // The software path (the accelerated framebuffer would load the GL stack), except on
    // Wayland, where SDL offers a window surface only through the accelerated framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, onWayland ? "1" : "0");
    // Closing the window closes the active form, not the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Signals are the program's to handle (through stop()), never SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A dialog keeps no screen awake: SDL would otherwise ask the session bus's screensaver
    // service to hold off for as long as the window is open.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    watch_ = std::make_unique<x11::Watch>();

    // On Wayland the compositor is watched from here while SDL sets up: one gone by now is
    // told at once, one that goes meanwhile ends the wait (SDL's own set-up has no answer to
    // a compositor lost halfway: it may wait for good, or crash).
    wayland::SocketWatch compositor;
    std::string gone;
    if (onWayland && !compositor.open(gone)) {
        error = hostText(N_("the Wayland display {display} cannot be reached ({why})"),
                         {{"display", wayland}, {"why", gone}});
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    // A compositor that decorates windows itself needs no decorations of SDL's (libdecor's):
    // SDL would otherwise reach for them when the compositor goes before it has listed its
    // globals, and they speak on standard error.
    if (onWayland)
        SDL_SetHint(
            SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR,
            compositor.decoratesWindows(kAskGlobalsMs, stop() ? stop()->wakeFd() : -1) ? "0" : "1");
    auto c = std::make_shared<Connection>();
    if (c->doneFd < 0) {
        error = hostText(N_("cannot wait for the display: {why}"), {{"why", errnoText(errno)}});
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    const bool driverAsked = !asked.empty();
    if (!connector().start(c, [c, driverAsked] { bringUp(c, driverAsked); })) {
        error = "an earlier connection to a display that does not answer is still waiting";
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    std::unique_lock<std::mutex> lock(c->m);
    while (!c->finished) {
        InputEndInfo due = stop() ? stop()->due() : InputEndInfo{};
        const int left = msUntil(giveUp);
        int waitErrno = 0;
        if (due.why == InputEnd::None && left > 0) {
            // Sleeps until the thread is done, a stop wakes us or falls due, or time is up.
            lock.unlock();
            WaitSet own;
            own.add(c->doneFd);
            if (compositor.fd() >= 0) own.add(compositor.fd());
            if (waitForEvents(*this, own, left) < 0) waitErrno = errno;
            lock.lock();
            if (waitErrno == 0 && (c->finished || !compositor.hungUp())) continue;
        }
        // The thread may stay blocked in the connection for good (holding Xlib's lock, so
        // Xlib's handlers stay ours); it holds nothing of ours and cleans up after itself if
        // it ever returns. SDL's video cannot be started again in this process meanwhile: the
        // next start waits for it (Connector).
        c->abandoned = true;
        watch_->keepInstalled();
        if (waitErrno != 0) {
            due = {
                InputEnd::CannotShow,
                hostText(N_("cannot wait for the display: {why}"), {{"why", errnoText(waitErrno)}}),
                0};
        } else if (due.why == InputEnd::None && compositor.hungUp()) {
            // The thread is left in SDL's set-up, on a connection that no longer answers: told
            // as the compositor's loss is once the window is there (wayland::Watch::lost).
            due = {InputEnd::CannotShow,
                   "the connection to the Wayland display " + wayland + " was lost", 0};
        } else if (due.why == InputEnd::None) {
            // SDL asks the session bus before the display: a bus that accepts and never
            // answers holds the start there (our programs start without such a bus; for other
            // callers the variable is theirs), so it is the cause when it does not answer now.
            const std::string bus = sessionBusAddress();
            due = {InputEnd::CannotShow,
                   !bus.empty() && askBus(bus, kBusAskMs) == BusAnswer::Silent
                       ? hostText(N_("the session bus {bus} does not answer"), {{"bus", bus}})
                       : hostText(N_("the display {display} does not answer"),
                                  {{"display", display.empty() ? wayland : display}}),
                   0};
        }
        error = due.detail;
        endInput(due);
        return false;
    }
    if (!c->ok) {
        error = c->error;
        if (asked.empty()) {
            error = onWayland
                        ? hostText(N_("the Wayland display {display} cannot be reached ({why})"),
                                   {{"display", wayland}, {"why", error}})
                        : hostText(N_("the display {display} cannot be reached ({why})"),
                                   {{"display", display}, {"why", error}});
        }
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    // A display of 8-bit (or palette) pixels can show none of the frame: that is known now,
    // before the start counts as done, so that a caller can show the picker elsewhere.
    const Uint32 format = SDL_GetWindowPixelFormat(c->window);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
        SDL_BITSPERPIXEL(format) < 15) {
        error = format == SDL_PIXELFORMAT_UNKNOWN
                    ? hostText(N_("the window cannot be drawn on this display"))
                    : hostText(N_("the window cannot be drawn on this display (its pixels are "
                                  "{bits}-bit)"),
                               {{"bits", std::to_string(SDL_BITSPERPIXEL(format))}});
        SDL_DestroyWindow(c->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    // The hidden window only shows the display's resolution and lets Xlib's handlers watch the
    // connection; the frame's window is made to the frame's size.
    SDL_Window* probe = c->window;
    int dpi = 0;
    if (!serverCall([&] {
            dpi = x11::displayDpi(probe);
            watch_->watch(probe);
            watch_->forgetWindow();
            wayland_.watch(probe);
            SDL_DestroyWindow(probe);
        })) {
        error = end_.detail;
        return false;
    }
    displayDpi_ = dpi;
    noInputDriver_ = showsNothing(SDL_GetCurrentVideoDriver());
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    videoStarted_ = true;
    return true;
}

// Shows the window. On Wayland SDL waits there for the compositor's first answer to the
// window, in a loop that never ends once the compositor has gone: the call runs on the
// connecting thread while this one waits for it, for the compositor's hang-up, a stop, or the
// display's time. A call given up on leaves SDL to that thread: it is not touched again.
bool WindowBackend::showWindow() {
    const int fd = wayland_.fd();
    auto c = std::make_shared<Connection>();
    SDL_Window* w = window_;
    auto show = [c, w] {
        SDL_ShowWindow(w);
        std::lock_guard<std::mutex> lock(c->m);
        c->finished = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(c->doneFd, &one, sizeof one);
    };
    if (fd < 0 || c->doneFd < 0 || connectionLost() || !connector().start(c, show))
        return serverCall([&] { SDL_ShowWindow(window_); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(c->m);
            if (c->finished) break;
        }
        InputEndInfo due = stop() ? stop()->due() : InputEndInfo{};
        const int left = msUntil(giveUp);
        if (due.why == InputEnd::None && left > 0 && !connectionLost()) {
            WaitSet own;
            own.add(c->doneFd);
            own.add(fd, 0);
            if (waitForEvents(*this, own, left) >= 0) continue;
        }
        {
            std::lock_guard<std::mutex> lock(c->m);
            if (c->finished) break;
            c->abandoned = true;
        }
        leftInSdl_ = true;
        if (connectionLost())
            lostInCall();
        else
            endInput(due.why != InputEnd::None
                         ? due
                         : InputEndInfo{InputEnd::DisplayLost,
                                        hostText(N_("the display {display} does not answer"),
                                                 {{"display", envOr("WAYLAND_DISPLAY")}}),
                                        0});
        return false;
    }
    if (!connectionLost()) return true;
    lostInCall();
    return false;
}

}  // namespace daypick::host
