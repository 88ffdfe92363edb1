// Finds a backend module beside libdaypick and opens it, checked first against its ELF headers.
#include "embed/module_loader.h"

#include <dlfcn.h>

#include "host/install_dirs.h"
#include "host/internal/module_file.h"

namespace daypick {

namespace {
// An address inside libdaypick, for finding its folder.
void folderMark() {}

// The folder of libdaypick, resolved once, as it is loaded: a caller that changes folder
// later never moves where the modules are looked for.
const std::string& libraryFolder() {
    static const std::string folder = host::loadedFileFolder(reinterpret_cast<void*>(&folderMark));
    return folder;
}
[[maybe_unused]] const std::string& gResolvedAtLoad = libraryFolder();
}  // namespace

LoadedModule loadModule(const char* file, const char* entry, const char* what,
                        const void* (*call)(void* entry)) {
    LoadedModule out;
    const std::string& folder = libraryFolder();
    if (folder.empty()) {
        out.why = "cannot find the folder of libdaypick";
        return out;
    }
    std::string path = folder + "/" + file;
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
