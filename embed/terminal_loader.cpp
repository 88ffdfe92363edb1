// Loads the terminal module from daypick/ in the folder of this library (libdaypick), once.
#include <atomic>

#include "embed/module_loader.h"
#include "embed/terminal_module.h"

namespace daypick {

namespace {
// The module once loaded, for a signal handler to read.
std::atomic<const TerminalModule*> gLoaded{nullptr};
static_assert(std::atomic<const TerminalModule*>::is_always_lock_free);
}  // namespace

const TerminalModule* terminalModule(std::string& error) {
    static const LoadedModule module =
        loadModule("daypick/libdaypick-terminal.so", "daypick_terminal_module", "terminal",
                   &callEntry<TerminalModule>);
    if (!module.table) error = module.why;
    const auto* table = static_cast<const TerminalModule*>(module.table);
    if (table) gLoaded.store(table);
    return table;
}

void terminalEmergencyRestore() noexcept {
    if (const TerminalModule* m = gLoaded.load()) m->emergencyRestore();
}

}  // namespace daypick
