// The module loader and the layout cache: finds a form's module by name (registered in the
// program, else NAME.so on the form path), and reads each layout once.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/layout.h"
#include "host/module.h"

namespace daypick::host {

class Modules {
  public:
    // `formPath` is the host's setting, read at each search.
    explicit Modules(const std::vector<std::string>& formPath) : formPath_(formPath) {}
    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;

    // A module registered by the program; MisuseError for a name that is no form name.
    void add(ModuleInfo info);
    // The module of a form name and the folder it came from (empty for registered ones),
    // loading plug-ins from the form path as needed; nullptr when there is none. HostError
    // for a plug-in file that cannot be loaded.
    const ModuleInfo* find(const std::string& name, std::string& dir);
    // A fresh copy of the module's layout; the stored one is read on the first open.
    Layout layoutFor(const ModuleInfo& info, const std::string& dir);
    // How many plug-in files are loaded.
    std::size_t loadedPlugins() const { return plugins_.size(); }
    // The form path as one text, folders separated by ':'.
    std::string pathText() const;

  private:
    const ModuleInfo* loadFromPath(const std::string& name);

    const std::vector<std::string>& formPath_;
    std::map<std::string, ModuleInfo> modules_;
    std::map<std::string, std::string> dirs_;
    // Layouts read so far, by file (or by form name for inline layouts).
    std::map<std::string, std::shared_ptr<const Layout>> layouts_;
    // Plug-ins stay loaded until the process ends: their code may still be referenced.
    std::vector<void*> plugins_;
};

}  // namespace daypick::host
