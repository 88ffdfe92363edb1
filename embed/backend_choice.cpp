#include "embed/backend_choice.h"

#include <cstdlib>

#include "backends/terminal/terminal.h"
#include "embed/window_module.h"

namespace daypick {

bool uiFromName(const std::string& name, Ui& out) {
    if (name == "auto")
        out = Ui::Auto;
    else if (name == "window")
        out = Ui::Window;
    else if (name == "terminal")
        out = Ui::Terminal;
    else
        return false;
    return true;
}

namespace {
// Whether the environment names a display at all; without one no window is tried.
bool displayNamed() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* d = std::getenv(v); d && *d) return true;
    return false;
}
}  // namespace

StartedUi startUi(Ui ui, int scale, int timeoutSeconds) {
    StartedUi s;
    std::string windowError = "no display is named";
    if (ui == Ui::Window || (ui == Ui::Auto && displayNamed())) {
        if (const WindowModule* m = windowModule(windowError)) {
            s.backend = m->start(scale, timeoutSeconds, s.attach, windowError);
            if (s.backend) {
                s.window = true;
                return s;
            }
        }
        if (ui == Ui::Window) {
            s.error = "no display to open a window on (" + windowError + ")";
            return s;
        }
    }
    auto t = std::make_unique<terminal::TerminalBackend>();
    std::string termError;
    if (!t->start(termError)) {
        s.error = ui == Ui::Terminal
                      ? termError
                      : "no display to open a window on (" + windowError + "), and " + termError;
        return s;
    }
    terminal::TerminalBackend* raw = t.get();
    s.attach = [raw](host::Host& h) { raw->attach(h); };
    s.backend = std::move(t);
    return s;
}

}  // namespace daypick
