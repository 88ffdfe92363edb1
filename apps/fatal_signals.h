// The programs' last word on the terminal: a signal that kills the process where it stands
// (a crash: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; or one that nothing catches: SIGUSR1,
// SIGUSR2, SIGALRM) would leave the shell without echo, on the alternate screen with mouse
// reporting on. The handler puts the terminal back as it was found and lets the signal end
// the process by its default action (128 + N, a core where the system keeps one). A crash
// of the program's own goes on to the handler found at start (the default, or a sanitizer's
// report). A signal ignored when the program started stays ignored.
#pragma once

namespace daypick::apps {

// `restore` is async-signal-safe and does nothing when no terminal is taken; it stays for the
// life of the program.
void installFatalSignals(void (*restore)() noexcept);

}  // namespace daypick::apps
