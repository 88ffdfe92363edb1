#include "apps/stop_signals.h"

#include <csignal>
#include <cstdio>

namespace daypick::apps {

namespace {

host::StopRequest* gStop = nullptr;

extern "C" void onStopSignal(int sig) {
    if (gStop) gStop->interrupt(sig);
}

extern "C" void onSuspendSignal(int) {
    if (gStop) gStop->suspend();
}

extern "C" void onResizeSignal(int) {
    if (gStop) gStop->resized();
}

// Installs `handler` for `sig` unless the signal was ignored when the program started (nohup,
// a shell's background job, no job control); true when it is caught.
bool catchUnlessIgnored(int sig, void (*handler)(int), int flags) {
    struct sigaction had {};
    if (::sigaction(sig, nullptr, &had) == 0 && had.sa_handler == SIG_IGN) return false;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    return ::sigaction(sig, &sa, nullptr) == 0;
}

}  // namespace

void installStopSignals(host::StopRequest& stop) {
    gStop = &stop;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        catchUnlessIgnored(sig, &onStopSignal, SA_RESETHAND);  // the second one is not caught
    catchUnlessIgnored(SIGTSTP, &onSuspendSignal, SA_RESTART);
    stop.tellsResize = catchUnlessIgnored(SIGWINCH, &onResizeSignal, SA_RESTART);
    std::signal(SIGPIPE, SIG_IGN);
}

int endBySignal(int sig) {
    std::fflush(nullptr);
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    return 128 + sig;
}

}  // namespace daypick::apps
