// Loads the window module from daypick/ in the folder of this library (libdaypick), once.
#include "embed/module_loader.h"
#include "embed/window_module.h"

namespace daypick {

const WindowModule* windowModule(std::string& error) {
    static const LoadedModule module =
        loadModule("daypick/libdaypick-window.so", "daypick_window_module", "window",
                   &callEntry<WindowModule>);
    if (!module.table) error = module.why;
    return static_cast<const WindowModule*>(module.table);
}

}  // namespace daypick
