// The programs' last word on the terminal: a signal that kills the process where it stands
// (a crash: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; or one that nothing catches: SIGUSR1,
// SIGUSR2, SIGALRM) would leave the shell without echo, on the alternate screen with mouse
// reporting on. The handler puts the terminal back as it was found and lets the signal end
// the process by its default action (128 + N, a core where the system keeps one). A crash
// of the program's own goes on to the handler found at start (the default, or a sanitizer's
// report). A signal ignored when the program started stays ignored.
//
// A crash while the Wayland compositor the program shows on has gone (SDL's own Wayland
// set-up can fault on a connection lost halfway) is the display lost, not a fault of ours:
// the program ends with exit 3 and one line, as for a display lost otherwise. Whether the
// compositor has gone is asked in the handler by connecting to its socket (refused: nothing
// listens there any more).
#pragma once

namespace daypick::apps {

// `restore` is async-signal-safe and does nothing when no terminal is taken; it stays for the
// life of the program.
// `program` names the program in the line told for a lost compositor.
void installFatalSignals(void (*restore)() noexcept, const char* program);

// The program's last line has been told (on standard error): a crash after it adds none.
void noteLastWordSaid() noexcept;

// Where the compositor the program shows on has gone, SDL's Wayland set-up may still be
// failing on its thread (unloading the graphics drivers), which the exit's handlers would
// race: the program then ends at once with `code` and nothing more (standard streams
// flushed). Returns where the compositor is there, or none was to be shown on.
void endAtOnceIfCompositorGone(int code);

}  // namespace daypick::apps
