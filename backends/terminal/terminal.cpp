// The terminal backend's life: taking the terminal over and giving it back, waiting for input
// while a stop may come.
#include "backends/terminal/terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "backends/terminal/term_emergency.h"
#include "host/errno_text.h"
#include "host/event_wait.h"
#include "host/form.h"
#include "host/host_text.h"
#include "host/host_view.h"
#include "host/overlay.h"

namespace daypick::terminal {

namespace {
// SGR 1006 mouse reports: presses, releases, drags and every move.
constexpr const char* kMouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

// What leaves everything start() turns on, for the emergency restore: mouse reporting off,
// attributes reset, the cursor shown, the alternate screen left, as this terminal type says.
std::string undoBytes() {
    std::string undo = kMouseOff;
    for (const char* cap : {"sgr0", "cnorm", "rmcup"}) {
        const char* s = tigetstr(cap);
        if (s && s != reinterpret_cast<char*>(-1)) undo += s;
    }
    return undo;
}

void writeAll(int fd, const char* s) {
    std::size_t n = std::strlen(s);
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}
}  // namespace

TerminalBackend::TerminalBackend(TerminalOptions options) : options_(std::move(options)) {}

TerminalBackend::~TerminalBackend() {
    restore();
}

bool TerminalBackend::start(std::string& error) {
    if (started_) return true;
    std::FILE* f = std::fopen(options_.tty.c_str(), "r+e");
    if (!f) {
        error = host::hostText(N_("no terminal ({tty}: {why})"),
                               {{"tty", options_.tty}, {"why", host::errnoText(errno)}});
        return false;
    }
    fd_ = fileno(f);
    if (!isatty(fd_)) {
        std::fclose(f);
        error = host::hostText(N_("{tty} is not a terminal"), {{"tty", options_.tty}});
        return false;
    }
    // ncursesw decodes and draws in this thread's locale, made from the user's LC_CTYPE; the
    // program's own locale stays as it is.
    locale_ = std::make_unique<TermLocale>();
    utf8_ = locale_->utf8();
    InLocale in(locale_->get());
    if (!utf8_) decoder_.useEightBitSet(eightBitSet());
    const char* term = std::getenv("TERM");
    // ncurses puts handlers of its own on the signals a caller left at their defaults; they stay
    // the caller's (a program catches SIGINT and SIGTERM into its StopRequest, and SIGWINCH
    // too where it says so, else the size is polled; Ctrl+Z is read as a key and suspends from
    // here).
    struct sigaction saved[std::size(kCallersSignals)];
    for (std::size_t i = 0; i < std::size(kCallersSignals); ++i)
        sigaction(kCallersSignals[i], nullptr, &saved[i]);
    const std::string type = term && *term ? term : "xterm";
    // newterm already sets modes of its own (no echo, no CR-NL mapping): a terminal refused
    // gets back the ones it had, and a process that dies from here on puts them back.
    termios found{};
    const bool foundModes = tcgetattr(fd_, &found) == 0;
    if (foundModes) noteTaken(fd_, found, {});
    auto refuse = [&](std::string why) {
        noteClosed();
        if (foundModes) tcsetattr(fd_, TCSADRAIN, &found);
        std::fclose(f);
        fd_ = -1;
        error = std::move(why);
        return false;
    };
    screen_ = newterm(type.c_str(), f, f);
    for (std::size_t i = 0; i < std::size(kCallersSignals); ++i)
        sigaction(kCallersSignals[i], &saved[i], nullptr);
    if (!screen_) return refuse("the terminal type '" + type + "' is unknown");
    // A terminal that cannot move its cursor (dumb, a printing one) cannot show a form.
    set_term(screen_);
    const char* cup = tigetstr("cup");
    if (!cup || cup == reinterpret_cast<char*>(-1)) {
        delscreen(screen_);
        screen_ = nullptr;
        return refuse("the terminal type '" + type + "' cannot move the cursor");
    }
    tty_ = f;
    started_ = true;
    gone_ = false;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);
    curs_set(0);
    const char* noColor = std::getenv("NO_COLOR");
    colors_ = has_colors() && !(noColor && *noColor);
    if (colors_ && options_.dark) {
        start_color();
        init_pair(1, COLOR_BLACK, COLOR_CYAN);   // the focus
        init_pair(2, COLOR_WHITE, COLOR_BLUE);   // menu bar and status line
        init_pair(3, COLOR_BLACK, COLOR_WHITE);  // the weekday headers
        init_pair(4, COLOR_WHITE, COLOR_BLACK);  // everything else
        bkgdset(COLOR_PAIR(4));
    } else if (colors_) {
        start_color();
        use_default_colors();
        init_pair(1, COLOR_WHITE, COLOR_BLUE);   // the focus
        init_pair(2, COLOR_BLACK, COLOR_CYAN);   // menu bar and status line
        init_pair(3, COLOR_WHITE, COLOR_BLACK);  // the weekday headers
    }
    // Ctrl+Z arrives as a key, so that the terminal is given back before the program stops;
    // the shell's own suspend character comes back with its modes. Ctrl+S and Ctrl+Q arrive as
    // keys too: with the terminal's flow control on, Ctrl+S would stop its output, and the
    // next refresh would block in write(), where neither a deadline nor a signal is served.
    // Turning it off also lets output that was stopped before the start go on.
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        t.c_cc[VSUSP] = _POSIX_VDISABLE;
        t.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(fd_, TCSANOW, &t);
        def_prog_mode();
    }
    if (foundModes) noteTaken(fd_, found, undoBytes());
    writeAll(fd_, kMouseOn);
    getmaxyx(stdscr, rows_, cols_);
    dirty_ = true;
    return true;
}

// Ctrl+Z: the terminal as it was found, then the process group stops as the terminal would
// stop it (by whatever the caller does with SIGTSTP); once continued, everything is taken
// again and drawn whole. Nothing happens where SIGTSTP is ignored (no job control). Where the
// caller's handler turned the SIGTSTP into a suspend request (StopRequest::suspend), this
// process stops here with SIGSTOP.
void TerminalBackend::suspend() {
    struct sigaction had {};
    if (sigaction(SIGTSTP, nullptr, &had) != 0 || had.sa_handler == SIG_IGN) return;
    giveBack();
    ::kill(0, SIGTSTP);
    if (stop() && stop()->takeSuspend()) ::raise(SIGSTOP);
    takeBack();
}

// A SIGTSTP from outside, caught by the caller into its stop request: the terminal as it was
// found while this process is stopped, taken again and drawn whole once it goes on.
void TerminalBackend::suspendProcess() {
    if (!started_ || gone_) {
        ::raise(SIGSTOP);
        return;
    }
    InLocale in(locale_->get());
    giveBack();
    ::raise(SIGSTOP);
    takeBack();
}

void TerminalBackend::giveBack() {
    noteGivenBack();
    writeAll(fd_, kMouseOff);
    curs_set(1);
    endwin();
}

// Continued: the screen is drawn whole first (which takes the terminal's modes back, and
// stops the process again by SIGTTOU where it is now in the background), then the mouse
// reporting goes on.
void TerminalBackend::takeBack() {
    noteTakenAgain();
    clearok(curscr, TRUE);
    dirty_ = true;
    draw();
    doupdate();  // the modes, also with no form to draw
    writeAll(fd_, kMouseOn);
}

namespace {

// The locales of output threads blocked in a write for good: held for the rest of the process
// (the thread may still use one), where a leak checker sees them held.
void keepForBlockedWriter(std::unique_ptr<TermLocale> locale) {
    static std::mutex m;
    static auto* const kept = new std::vector<std::unique_ptr<TermLocale>>;
    std::lock_guard<std::mutex> lock(m);
    kept->push_back(std::move(locale));
}

}  // namespace

void TerminalBackend::restore() {
    if (!started_) return;
    started_ = false;
    if (output_.stuck()) {
        // The output thread is blocked in ncurses' write for good: only the modes go back (at
        // once, without waiting for the output), and what the thread uses stays as it is.
        restoreFoundModes();
        noteClosed();
        screen_ = nullptr;
        tty_ = nullptr;
        fd_ = -1;
        keepForBlockedWriter(std::move(locale_));
        return;
    }
    InLocale in(locale_->get());
    // A terminal that has hung up is not written to again.
    pollfd p{fd_, 0, 0};
    if (!gone_ && ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)) gone_ = true;
    if (!gone_) {
        writeAll(fd_, kMouseOff);
        curs_set(1);
        endwin();
    }
    noteClosed();
    delscreen(screen_);
    screen_ = nullptr;
    std::fclose(static_cast<std::FILE*>(tty_));
    tty_ = nullptr;
    fd_ = -1;
}

bool TerminalBackend::send(std::function<void()> call) {
    if (output_.stuck()) return false;
    switch (output_.send(std::move(call), locale_->get(), fd_, stop())) {
        case OutputThread::Sent::Done:
            return true;
        case OutputThread::Sent::Stopped:
            inputStopped();
            return false;
        case OutputThread::Sent::HungUp:
            gone_ = true;
            end_ = {host::InputEnd::DisplayLost, host::hostText(N_("the terminal hung up")),
                    SIGHUP};
            return false;
    }
    return false;
}

bool TerminalBackend::inputStopped() {
    if (end_.why != host::InputEnd::None) return true;
    if (const host::StopRequest* s = stop()) {
        host::InputEndInfo d = s->due();
        if (d.why != host::InputEnd::None) {
            end_ = d;
            return true;
        }
    }
    return false;
}

// Waits up to timeoutMs for bytes and feeds them to the decoder; false when input has ended.
bool TerminalBackend::waitInput(int timeoutMs) {
    if (!started_) {
        if (end_.why == host::InputEnd::None) end_ = {host::InputEnd::Closed, {}, 0};
        return false;
    }
    host::WaitSet own;
    own.add(fd_);
    if (host::waitForEvents(*this, own, timeoutMs) < 0) {
        end_ = {host::InputEnd::DisplayLost, host::hostText(N_("the terminal went away")), 0};
        return false;
    }
    // The terminal closed (its window, the connection) hangs up: it is lost as a display is,
    // told with the SIGHUP that comes with it, by which a program ends as the user asked; the
    // caller's stop request is left alone, and the gone terminal is not touched again.
    auto hangUp = [this] {
        gone_ = true;
        end_ = {host::InputEnd::DisplayLost, host::hostText(N_("the terminal hung up")), SIGHUP};
        return false;
    };
    const unsigned got = own.ready(0);
    if ((got & host::WaitSet::HungUp) && !(got & host::WaitSet::Readable)) return hangUp();
    if (got) {
        char buf[512];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno == EIO)) return hangUp();
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            end_ = {host::InputEnd::DisplayLost, host::hostText(N_("the terminal went away")), 0};
            return false;
        }
        if (n > 0) {
            decoder_.feed({buf, static_cast<std::size_t>(n)});
            lastByteMs_ = host::StopRequest::nowMs();
        }
    }
    // A new size: ncurses is told, and everything is drawn again.
    winsize ws{};
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 &&
        (ws.ws_row != rows_ || ws.ws_col != cols_)) {
        rows_ = ws.ws_row;
        cols_ = ws.ws_col;
        resizeterm(rows_, cols_);
        clearok(stdscr, TRUE);
        dirty_ = true;
        // Input read with the new size goes by it, before anything is drawn.
        layout();
        tooSmall_ = !fitsScreen();
    }
    return true;
}

// Turns the bytes read so far into input, one report at a time: the next one is decided only
// once the host has taken the input before it, so a click lands on what the host shows by
// then (a menu the click before opened). A sequence cut short is decided once no byte has
// followed it for kEscapeWaitMs.
void TerminalBackend::decode() {
    TermInput in;
    while (pump_.empty() && decoder_.next(in, false)) dispatch(in);
    if (decoder_.pending() && host::StopRequest::nowMs() - lastByteMs_ >= kEscapeWaitMs)
        while (pump_.empty() && decoder_.next(in, true)) dispatch(in);
}

// How long an idle wait may last for the size's sake: no limit where the caller's SIGWINCH
// wakes it.
int TerminalBackend::sizeWaitMs() const {
    return stop() && stop()->tellsResize.load(std::memory_order_relaxed) ? -1 : kSizePollMs;
}

// The input loop is the host's (host::InputLoop), in the terminal's character set.
bool TerminalBackend::nextInput(host::InputEvent& out) {
    InLocale in(locale_ ? locale_->get() : static_cast<locale_t>(nullptr));
    return InputLoop::nextInput(out);
}

// Held updates wait, but a message box shows over what the screen has.
void TerminalBackend::redraw() {
    if (host() && (!host()->screenHeld() || host()->messageBox()) &&
        (dirty_ || host()->paintSerial() != drawnSerial_))
        draw();
}

// A sequence cut short waits kEscapeWaitMs for its next byte; else the wait lasts as long as the
// size allows. The end is decided when it falls due: input read after it does not count.
bool TerminalBackend::waitAndRead() {
    return waitInput(decoder_.pending() ? kEscapeWaitMs : sizeWaitMs()) && !inputStopped();
}

void TerminalBackend::beep() {
    if (started_) ::beep();
}

void TerminalBackend::mouseShape(host::MouseShape s) {
    if (s == shape_) return;
    shape_ = s;
    dirty_ = true;
    if (!started_ || !host() || host()->screenHeld()) return;
    InLocale in(locale_->get());
    draw();
}

}  // namespace daypick::terminal

namespace daypick::terminal {

void TerminalBackend::changed(const host::Change& c) {
    pump_.changed(c);
}

}  // namespace daypick::terminal
