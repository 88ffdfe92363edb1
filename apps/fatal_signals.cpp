#include "apps/fatal_signals.h"

#include <signal.h>

#include <cstddef>
#include <iterator>

namespace daypick::apps {

namespace {

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM};
struct sigaction gFound[std::size(kFatal)];
void (*gRestore)() noexcept = nullptr;
// A stack for the handler when the fault is the stack's own overflow.
alignas(16) char gAltStack[64 * 1024];

// Runs once (SA_RESETHAND: the signal's action is the default again, a second one is not
// caught) and unblocked (SA_NODEFER: raise ends the process at once).
extern "C" void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (gRestore) gRestore();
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

void installFatalSignals(void (*restore)() noexcept) {
    gRestore = restore;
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
