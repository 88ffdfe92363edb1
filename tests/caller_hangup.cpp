// A C++ caller of the library whose terminal hangs up under the picker:
//   caller_hangup FORM_DIR
// A child process in a session of its own, on a new pseudo-terminal as its controlling
// terminal, calls pick() on the terminal with its own stop request and its own SIGHUP handler
// (which stores nothing there); once the picker is on the screen, the parent closes the
// terminal's other side. The pick must end as a lost terminal (CannotShow, "the terminal hung
// up", SIGHUP told), with the caller's stop request as it was. Prints what it sees; exits 0
// when all is as it should be.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "embed/daypick.h"
#include "host/outcome.h"

namespace {

volatile sig_atomic_t gHangups = 0;

extern "C" void callersHangup(int) {
    gHangups = gHangups + 1;
}

// In the child: the pick on the terminal `slave` names. The exit code says what was wrong.
int pickOnTheTerminal(const char* slave, const char* formDir, int openedFd) {
    if (::setsid() < 0) return 10;
    const int tty = ::open(slave, O_RDWR);
    if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) return 11;
    struct sigaction sa {};
    sa.sa_handler = &callersHangup;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::setenv("TERM", "xterm", 1);
    daypick::StopRequest stop;
    daypick::PickOptions o;
    o.formPath = {formDir};
    o.ui = daypick::Ui::Terminal;
    o.stop = &stop;
    bool told = false;
    o.trace = [&](const std::string&) {
        if (told) return;
        told = true;  // the picker is open: the parent may hang up from here on
        [[maybe_unused]] ssize_t n = ::write(openedFd, "o", 1);
    };
    daypick::PickResult r = daypick::pick(std::chrono::year{1994} / 12 / 25, o);
    std::fprintf(stderr,
                 "pick(): status %d, error \"%s\", signal %d; the stop request's signal %d; "
                 "the caller's SIGHUP handler ran %d time(s)\n",
                 static_cast<int>(r.status), r.error.c_str(), r.signal, stop.signal.load(),
                 static_cast<int>(gHangups));
    if (!told) return 12;
    if (r.status != daypick::PickStatus::CannotShow) return 13;
    if (r.error != "the terminal hung up") return 14;
    if (r.signal != SIGHUP) return 15;
    if (stop.signal.load() != 0) return 16;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: caller_hangup FORM_DIR\n");
        return 2;
    }
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return 3;
    const std::string slave = ::ptsname(master);
    winsize ws{24, 80, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &ws);
    int opened[2];
    if (::pipe(opened) != 0) return 3;
    const pid_t child = ::fork();
    if (child < 0) return 3;
    if (child == 0) {
        ::close(master);
        ::close(opened[0]);
        std::_Exit(pickOnTheTerminal(slave.c_str(), argv[1], opened[1]));
    }
    ::close(opened[1]);
    // The screen is read while the picker opens (so that its writes never block), until the
    // child says the picker is open; then the terminal's other side goes.
    bool open = false;
    for (int waited = 0; !open && waited < 200; ++waited) {
        pollfd fds[2] = {{master, POLLIN, 0}, {opened[0], POLLIN, 0}};
        if (::poll(fds, 2, 100) < 0) break;
        char buf[4096];
        if ((fds[0].revents & POLLIN) && ::read(master, buf, sizeof buf) < 0) break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            open = ::read(opened[0], buf, 1) == 1;
            if (!open) break;  // the child ended first
        }
    }
    ::close(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!open) {
        std::fprintf(stderr, "the picker never opened\n");
        return 1;
    }
    if (!WIFEXITED(status)) {
        std::fprintf(stderr, "the caller did not end by itself (status %d)\n", status);
        return 1;
    }
    std::printf("the caller's pick after the hangup: %s (%d)\n",
                WEXITSTATUS(status) == 0 ? "as it should be" : "wrong", WEXITSTATUS(status));
    return WEXITSTATUS(status) == 0 ? 0 : 1;
}
