#include "apps/fatal_signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace daypick::apps {

namespace {

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM};
struct sigaction gFound[std::size(kFatal)];
void (*gRestore)() noexcept = nullptr;
// A stack for the handler when the fault is the stack's own overflow.
alignas(16) char gAltStack[64 * 1024];

// The compositor's socket where the window would show on Wayland (an empty path otherwise),
// and the line told when it has gone.
sockaddr_un gCompositor{};
char gLostLine[256];
std::size_t gLostLen = 0;
std::atomic<bool> gSaid{false};
// How long a compositor that accepts a connection may take to show that it is ending.
constexpr int kGoingMs = 200;
static_assert(std::atomic<bool>::is_always_lock_free);

// Async-signal-safe: the compositor has gone. Nothing listens on its socket any more, or it is
// going: a connection accepted while it ends is hung up soon after (a live compositor says
// nothing before its client does).
bool compositorGone() {
    if (gCompositor.sun_path[0] == '\0') return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool gone = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&gCompositor), sizeof gCompositor) != 0) {
        gone = errno == ECONNREFUSED || errno == ENOENT;
    } else {
        pollfd p{fd, POLLIN, 0};
        gone = ::poll(&p, 1, kGoingMs) == 1;
    }
    ::close(fd);
    return gone;
}

// Where the window would be shown on Wayland (as the window backend decides it), the path of
// the compositor's socket, and the line for its loss.
void noteCompositor(const char* program) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string asked = env("SDL_VIDEODRIVER");
    if (!(asked.empty() ? env("DISPLAY").empty() : asked == "wayland")) return;
    if (!env("WAYLAND_SOCKET").empty()) return;
    const std::string display = env("WAYLAND_DISPLAY");
    if (display.empty()) return;
    std::string path = display;
    if (display[0] != '/') {
        if (env("XDG_RUNTIME_DIR").empty()) return;
        path = env("XDG_RUNTIME_DIR") + "/" + display;
    }
    // A compositor that is not there at the start (a stale name, a session left) is none to
    // lose: the program does not show on it, and a crash of its own is told as one.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return;
    const std::string line =
        std::string(program) + ": the connection to the Wayland display " + display + " was lost\n";
    if (path.size() >= sizeof gCompositor.sun_path || line.size() > sizeof gLostLine) return;
    gCompositor.sun_family = AF_UNIX;
    std::memcpy(gCompositor.sun_path, path.c_str(), path.size() + 1);
    std::memcpy(gLostLine, line.data(), line.size());
    gLostLen = line.size();
}

// Runs once (SA_RESETHAND: the signal's action is the default again, a second one is not
// caught) and unblocked (SA_NODEFER: raise ends the process at once).
extern "C" void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (gRestore) gRestore();
    if (sig != SIGUSR1 && sig != SIGUSR2 && sig != SIGALRM && compositorGone()) {
        if (!gSaid.exchange(true)) {
            [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, gLostLine, gLostLen);
        }
        ::_exit(3);
    }
    // The hardware's fault recurs when the handler returns, under the action found at start.
    if (info && info->si_code > 0 &&
        (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
        for (std::size_t i = 0; i < std::size(kFatal); ++i)
            if (kFatal[i] == sig) ::sigaction(sig, &gFound[i], nullptr);
        return;
    }
    ::raise(sig);
}

}  // namespace

void endAtOnceIfCompositorGone(int code) {
    if (!compositorGone()) return;
    std::fflush(nullptr);
    ::_exit(code);
}

void noteLastWordSaid() noexcept {
    gSaid.store(true);
}

void installFatalSignals(void (*restore)() noexcept, const char* program) {
    gRestore = restore;
    noteCompositor(program);
    // One found there already (a sanitizer's) is kept.
    stack_t had{};
    if (::sigaltstack(nullptr, &had) == 0 && (had.ss_flags & SS_DISABLE)) {
        stack_t st{};
        st.ss_sp = gAltStack;
        st.ss_size = sizeof gAltStack;
        ::sigaltstack(&st, nullptr);
    }
    for (std::size_t i = 0; i < std::size(kFatal); ++i) {
        if (::sigaction(kFatal[i], nullptr, &gFound[i]) != 0 || gFound[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_sigaction = &onFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
        ::sigaction(kFatal[i], &sa, nullptr);
    }
}

}  // namespace daypick::apps
