// Finds a backend module beside libdaypick and opens it, checked first against its ELF headers.
#include "embed/module_loader.h"

#include <dlfcn.h>

#include <filesystem>

#include "host/internal/module_file.h"

namespace daypick {

namespace {
// An address inside libdaypick, for finding its folder.
void folderMark() {}
}  // namespace

LoadedModule loadModule(const char* file, const char* entry, const char* what,
                        const void* (*call)(void* entry)) {
    LoadedModule out;
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&folderMark), &self) || !self.dli_fname) {
        out.why = "cannot find the folder of libdaypick";
        return out;
    }
    std::string path = (std::filesystem::path(self.dli_fname).parent_path() / file).string();
    std::string error;
    void* lib = host::openModuleFile(path, error);  // kept loaded for the life of the process
    if (!lib) {
        out.why = std::string("the ") + what + " module cannot be loaded: " + error;
        return out;
    }
    void* sym = dlsym(lib, entry);
    if (!sym) {
        out.why = path + " is no " + what + " module";
        return out;
    }
    out.table = call(sym);
    if (!out.table)
        out.why = path + " gave no " + what + " backend (its entry point returned none)";
    return out;
}

}  // namespace daypick
