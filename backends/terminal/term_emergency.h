// The terminal as the backend found it, kept where a dying process can put it back: a fatal
// signal's handler (the program's own) cannot unwind to the backend's restore, so the modes
// found and the bytes that undo what the backend turned on (the alternate screen, mouse
// reporting, the hidden cursor, attributes) are noted while the terminal is taken, and
// emergencyRestore() puts them back with write and tcsetattr only.
#pragma once
#include <termios.h>

#include <cstddef>
#include <string_view>

namespace daypick::terminal {

// The terminal `fd` is being taken; `found` its modes before anything changed them, `undo`
// the bytes that leave what is turned on (empty until anything is). Called again as more is
// turned on; `undo` longer than kMaxUndoBytes keeps only its first kMaxUndoBytes bytes.
constexpr std::size_t kMaxUndoBytes = 256;
void noteTaken(int fd, const termios& found, std::string_view undo);
// The terminal is the caller's while the process is stopped: nothing to restore until
// noteTakenAgain(), which puts back what was noted last.
void noteGivenBack();
void noteTakenAgain();
// The terminal is given back for good (about to be closed): nothing to restore.
void noteClosed();

// Writes the undo bytes to the taken terminal and sets its modes as found; nothing when no
// terminal is taken. Async-signal-safe (write and tcsetattr), for a fatal signal's handler;
// the backend itself stays as it was, so this is only for a process about to die.
void emergencyRestore() noexcept;

// Sets the taken terminal's modes as found, at once (nothing is written), and forgets it: for
// a terminal whose output no longer drains.
void restoreFoundModes() noexcept;

}  // namespace daypick::terminal
