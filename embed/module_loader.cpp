// Finds a backend module beside libdaypick and opens it, checked first against its ELF headers;
// and the modules' tables for daypick's own programs.
#include "embed/module_loader.h"

#include <dlfcn.h>

#include <atomic>
#include <map>
#include <mutex>

#include "embed/backend_all.h"
#include "embed/terminal_module.h"
#include "embed/window_module.h"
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

// What loading one module gave: its table, or why there is none.
struct LoadedModule {
    const void* table = nullptr;
    std::string why;
};

LoadedModule loadModule(const BackendRow& row) {
    LoadedModule out;
    const std::string& folder = libraryFolder();
    if (folder.empty()) {
        out.why = "cannot find the folder of libdaypick";
        return out;
    }
    std::string path = folder + "/" + row.file;
    std::string error;
    void* lib = host::openModuleFile(path, error);  // kept loaded for the life of the process
    if (!lib) {
        out.why = std::string("the ") + row.name + " module cannot be loaded: " + error;
        return out;
    }
    void* sym = dlsym(lib, row.entry);
    if (!sym) {
        out.why = path + " is no " + row.name + " module";
        return out;
    }
    out.table = row.callEntry(sym);
    if (!out.table)
        out.why = path + " gave no " + row.name + " backend (its entry point returned none)";
    return out;
}

// The terminal module once loaded, for a signal handler to read.
std::atomic<const TerminalModule*> gTerminal{nullptr};
static_assert(std::atomic<const TerminalModule*>::is_always_lock_free);
}  // namespace

const void* moduleTable(const BackendRow& row, std::string& error) {
    static std::mutex lock;
    static std::map<const BackendRow*, LoadedModule> loaded;  // one try per row
    std::lock_guard<std::mutex> held(lock);
    auto [at, first] = loaded.try_emplace(&row);
    if (first) at->second = loadModule(row);
    if (!at->second.table) error = at->second.why;
    return at->second.table;
}

const WindowModule* windowModule(std::string& error) {
    return static_cast<const WindowModule*>(moduleTable(*backendRow(Ui::Window), error));
}

const TerminalModule* terminalModule(std::string& error) {
    const auto* table =
        static_cast<const TerminalModule*>(moduleTable(*backendRow(Ui::Terminal), error));
    if (table) gTerminal.store(table);
    return table;
}

void terminalEmergencyRestore() noexcept {
    if (const TerminalModule* m = gTerminal.load()) m->emergencyRestore();
}

}  // namespace daypick
