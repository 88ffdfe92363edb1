// Loads the window module from daypick/ in the folder of this library (libdaypick), once.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "embed/window_module.h"
#include "host/module_file.h"

namespace daypick {

namespace {
constexpr const char* kModuleFile = "daypick/libdaypick-window.so";
}

const WindowModule* windowModule(std::string& error) {
    static std::once_flag once;
    static const WindowModule* module = nullptr;
    static std::string why;
    std::call_once(once, [] {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&windowModule), &self) || !self.dli_fname) {
            why = "cannot find the folder of libdaypick";
            return;
        }
        std::string path =
            (std::filesystem::path(self.dli_fname).parent_path() / kModuleFile).string();
        std::string error;
        void* lib = host::openModuleFile(path, error);
        if (!lib) {
            why = "the window module cannot be loaded: " + error;
            return;
        }
        auto entry =
            reinterpret_cast<const WindowModule* (*)()>(dlsym(lib, "daypick_window_module"));
        if (!entry) {
            why = path + " is no window module";
            return;
        }
        module = entry();  // kept loaded for the life of the process
        if (!module) why = path + " gave no window backend (its entry point returned none)";
    });
    if (!module) error = why;
    return module;
}

}  // namespace daypick
