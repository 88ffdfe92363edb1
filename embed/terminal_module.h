// The terminal backend as a module (libdaypick-terminal.so beside libdaypick) that is loaded
// only when the terminal is wanted, so that a picker in a window maps no ncursesw or tinfo.
#pragma once
#include <memory>
#include <string>

#include "embed/export.h"
#include "host/backend.h"

namespace daypick {

// What the caller asks of the terminal.
struct TerminalSettings {
    std::string title;  // the title of the top form's frame; empty: the form's own
    bool dark = false;  // the dark theme's colour pairs (none at all while NO_COLOR is set)
};

struct TerminalModule {
    // A started terminal backend on /dev/tty that honours `stop`, or null with `error` saying
    // why (no terminal, not a terminal ncursesw can drive).
    std::unique_ptr<host::Backend> (*start)(const TerminalSettings& settings,
                                            const host::StopRequest* stop, std::string& error);
    // Gives the terminal back as it was found, before the backend goes (its destructor does
    // the same).
    void (*restore)(host::Backend& backend);
    // The terminal's modes as they were found and the alternate screen, mouse reporting, the
    // cursor and attributes as before, put back by write and tcsetattr alone; nothing when no
    // terminal is taken. Async-signal-safe, for a process about to die of a signal.
    void (*emergencyRestore)() noexcept;
};

// The module, loaded on first use; null, with the reason, when it cannot be loaded. Exported
// for daypick's own programs (daypick-demo's terminal); not installed.
DAYPICK_API const TerminalModule* terminalModule(std::string& error);

// The loaded module's emergencyRestore; nothing when the module was never loaded (a picker in a
// window, or none yet). Async-signal-safe: for the fatal-signal handlers of daypick's own
// programs (the library installs none). Exported for them; not installed.
DAYPICK_API void terminalEmergencyRestore() noexcept;

}  // namespace daypick

// The module's one entry point.
extern "C" const daypick::TerminalModule* daypick_terminal_module();
