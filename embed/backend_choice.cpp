#include "embed/backend_choice.h"

#include <cstdlib>

#include "embed/terminal_module.h"
#include "embed/window_module.h"
#include "host/host_text.h"

namespace daypick {

namespace {
// Whether the environment names a display at all; without one no window is tried.
bool displayNamed() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}

// How a start that failed ends: by the stop when one came meanwhile (a signal, the deadline),
// which is what the caller asked for; else as "cannot show", for `why`.
host::InputEndInfo failedStart(const host::StopRequest* stop, const std::string& why) {
    if (stop)
        if (host::InputEndInfo due = stop->due(); due.why != host::InputEnd::None) return due;
    return {host::InputEnd::CannotShow, why, 0};
}
}  // namespace

StartedUi startUi(Ui ui, const WindowSettings& window, const host::StopRequest* stop) {
    StartedUi s;
    // Why the window is not there, when it is not: its own words once a display was named.
    std::string windowError =
        host::hostText(N_("no display to open a window on ({why})"),
                       {{"why", host::hostText(N_("neither DISPLAY nor WAYLAND_DISPLAY is set"))}});
    if (ui == Ui::Window || (ui == Ui::Auto && displayNamed())) {
        std::string loadError;
        if (const WindowModule* m = windowModule(loadError)) {
            s.backend = m->start(window, stop, s.failure);
            if (s.backend) {
                s.window = true;
                return s;
            }
            windowError = s.failure.detail;
        } else {
            windowError =
                host::hostText(N_("no display to open a window on ({why})"), {{"why", loadError}});
            s.failure = failedStart(stop, windowError);
        }
        // A stop ends the start; so does any failure when the window was asked for by name.
        if (ui == Ui::Window || s.failure.why != host::InputEnd::CannotShow) return s;
    }
    std::string termError;
    const TerminalModule* terminal = terminalModule(termError);
    std::unique_ptr<host::Backend> t =
        terminal ? terminal->start(TerminalSettings{window.title, window.dark}, stop, termError)
                 : nullptr;
    if (!t) {
        std::string why = ui == Ui::Terminal
                              ? termError
                              : host::hostText(N_("{window}, and {terminal}"),
                                               {{"window", windowError}, {"terminal", termError}});
        s.failure = failedStart(stop, why);
        return s;
    }
    s.failure = {};
    s.backend = std::move(t);
    return s;
}

}  // namespace daypick
