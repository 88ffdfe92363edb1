// Loads the terminal module from daypick/ in the folder of this library (libdaypick), once.
#include "embed/module_loader.h"
#include "embed/terminal_module.h"

namespace daypick {

const TerminalModule* terminalModule(std::string& error) {
    static const LoadedModule module =
        loadModule("daypick/libdaypick-terminal.so", "daypick_terminal_module", "terminal",
                   &callEntry<TerminalModule>);
    if (!module.table) error = module.why;
    return static_cast<const TerminalModule*>(module.table);
}

}  // namespace daypick
