// The table of backends: the window, else the terminal.
#include "embed/backend_all.h"

#include <cstdlib>

#include "embed/module_loader.h"
#include "embed/terminal_module.h"
#include "host/host_text.h"

namespace daypick {

namespace {

// A window needs a display named in the environment; without one no window is tried.
bool displayNamed(std::string& why) {
    // A variable set to an empty string counts as unset: with DISPLAY="" and
    // WAYLAND_DISPLAY="wayland-0" the second turn of the loop answers true.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    why =
        host::hostText(N_("no display to open a window on ({why})"),
                       {{"why", host::hostText(N_("neither DISPLAY nor WAYLAND_DISPLAY is set"))}});
    return false;
}

// The terminal is tried wherever the choice comes to it: its start finds whether /dev/tty is a
// terminal it can drive.
bool anywhere(std::string&) {
    return true;
}

// Only a module that fails to load is reported through failedStart here; once loaded, the module's
// own start fills `failure`. A window asked for by name comes here without displayNamed having
// run.
std::unique_ptr<host::Backend> startWindow(const WindowSettings& settings,
                                           const host::StopRequest* stop,
                                           host::InputEndInfo& failure) {
    std::string loadError;
    const WindowModule* m = windowModule(loadError);
    if (!m) {
        failure = failedStart(stop, host::hostText(N_("no display to open a window on ({why})"),
                                                   {{"why", loadError}}));
        return nullptr;
    }
    return m->start(settings, stop, failure);
}

std::unique_ptr<host::Backend> startTerminal(const WindowSettings& settings,
                                             const host::StopRequest* stop,
                                             host::InputEndInfo& failure) {
    std::string error;
    const TerminalModule* m = terminalModule(error);
    // The loader and the module's start share `error`, so whichever of them failed has left its
    // reason there for failedStart.
    std::unique_ptr<host::Backend> t =
        m ? m->start(TerminalSettings{settings.title, settings.dark}, stop, error) : nullptr;
    if (!t) failure = failedStart(stop, error);
    return t;
}

// Order matters: startUi tries the rows from the top and joins their reasons in that order, the
// first as {window}, the second as {terminal}.
const BackendRow kRows[] = {
    {Ui::Window, "window", "daypick/libdaypick-window.so", "daypick_window_module",
     &callEntry<WindowModule>, &displayNamed, &startWindow},
    {Ui::Terminal, "terminal", "daypick/libdaypick-terminal.so", "daypick_terminal_module",
     &callEntry<TerminalModule>, &anywhere, &startTerminal},
};

}  // namespace

std::span<const BackendRow> backendRows() {
    return kRows;
}

const BackendRow* backendRow(Ui ui) {
    for (const BackendRow& row : kRows)
        if (row.ui == ui) return &row;
    // Ui::Auto has no row, and this null is what sends startUi on to the automatic walk.
    return nullptr;
}

host::InputEndInfo failedStart(const host::StopRequest* stop, const std::string& why) {
    // The stop goes before `why`: if the deadline passes while the window module fails to load,
    // the result is the stop's, not CannotShow, and startUi returns without trying the terminal.
    if (stop)
        if (host::InputEndInfo due = stop->due(); due.why != host::InputEnd::None) return due;
    return {host::InputEnd::CannotShow, why, 0};
}

}  // namespace daypick
