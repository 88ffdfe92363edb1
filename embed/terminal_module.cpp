// The terminal module: the terminal backend behind one table of functions, built as
// libdaypick-terminal.so.
#include "embed/terminal_module.h"

#include "backends/terminal/term_emergency.h"
#include "backends/terminal/terminal.h"

namespace daypick {

namespace {

// The stop request is set before start(), so that starting can already honour it. On failure the
// half-started backend is destroyed on return.
std::unique_ptr<host::Backend> start(const TerminalSettings& settings,
                                     const host::StopRequest* stop, std::string& error) {
    terminal::TerminalOptions options;
    options.title = settings.title;
    options.dark = settings.dark;
    auto t = std::make_unique<terminal::TerminalBackend>(options);
    t->setStop(stop);
    if (!t->start(error)) return nullptr;
    return t;
}

// The cast is unchecked: `backend` must be one that this module's start() made.
void restore(host::Backend& backend) {
    static_cast<terminal::TerminalBackend&>(backend).restore();
}

const TerminalModule kModule{&start, &restore, &terminal::emergencyRestore};

}  // namespace

}  // namespace daypick

// C linkage keeps the name unmangled, so that dlsym can find it by its plain spelling.
extern "C" __attribute__((visibility("default"))) const daypick::TerminalModule*
daypick_terminal_module() {
    return &daypick::kModule;
}
