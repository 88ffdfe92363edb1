/*
 * Finds a form's module by name and hands out copies of its layout. A lookup tries the registered
 * modules first, then the shared objects on the form path, whose entry point fills the same map,
 * so a later lookup finds them there. A second map remembers each module's folder, against which a
 * relative layout file is resolved. Each parsed layout is cached, and callers get a clone of it.
 */
#include "parts/modules.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>

#include "error.h"
#include "host/internal/layout_binary.h"
#include "host/internal/module_file.h"
#include "outcome.h"

namespace daypick::host {

namespace {
bool fileExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Collects what a plug-in registers, remembering the folder it came from.
class Registrar : public ModuleRegistrar {
  public:
    Registrar(std::map<std::string, ModuleInfo>& mods, std::map<std::string, std::string>& dirs,
              std::string dir)
        : mods_(mods), dirs_(dirs), dir_(std::move(dir)) {}
    void add(ModuleInfo info) override {
        // An invalid name is skipped silently here, while Modules::add throws for one.
        if (!isValidFormName(info.name)) return;
        dirs_[info.name] = dir_;
        mods_[info.name] = std::move(info);
    }

  private:
    std::map<std::string, ModuleInfo>& mods_;
    std::map<std::string, std::string>& dirs_;
    std::string dir_;
};
}  // namespace

void Modules::add(ModuleInfo info) {
    if (!isValidFormName(info.name))
        throw MisuseError("'" + info.name + "' is not a valid form name");
    dirs_[info.name] = "";
    modules_[info.name] = std::move(info);
}

// Sets dir only when a module is found; it is empty for those registered through Modules::add. The
// pointer leads into a std::map, so adding other names leaves it valid.
const ModuleInfo* Modules::find(const std::string& name, std::string& dir) {
    auto it = modules_.find(name);
    const ModuleInfo* found = it != modules_.end() ? &it->second : loadFromPath(name);
    if (found) dir = dirs_[name];
    return found;
}

// Loads NAME.so from the first folder of the form path that has it.
const ModuleInfo* Modules::loadFromPath(const std::string& name) {
    for (const std::string& d : formPath_) {
        std::string file = d + "/" + name + ".so";
        if (!fileExists(file)) continue;
        std::string why;
        void* h = openModuleFile(file, why);
        // A file that exists but fails to load ends the search; later folders are not tried.
        if (!h) throw HostError("Cannot load the form module: " + why);
        auto entry =
            reinterpret_cast<void (*)(ModuleRegistrar*)>(::dlsym(h, DAYPICK_FORM_ENTRY_NAME));
        if (!entry) {
            ::dlclose(h);
            throw HostError("The file " + file +
                            " is no form module (it has no " DAYPICK_FORM_ENTRY_NAME ")");
        }
        // The handle is kept because the factories registered next are code inside this library.
        plugins_.push_back(h);
        Registrar r(modules_, dirs_, d);
        entry(&r);
        // A plug-in may register other names than its file's; then the search goes on with the
        // next folder.
        if (auto it = modules_.find(name); it != modules_.end()) return &it->second;
    }
    return nullptr;
}

namespace {
// A module's layout file: its compiled form while the file is the text that form was made
// from, else the file itself.
Layout readStored(const ModuleInfo& info, const std::string& path) {
    if (!info.compiled) return readLayout(path);
    std::string text = readLayoutText(path);
    std::string dir = std::filesystem::path(path).parent_path().string();
    const CompiledLayout& c = *info.compiled;
    // The cheap size test comes first, so the text is hashed only when the lengths agree.
    if (text.size() == c.sourceSize && layoutSourceHash(text) == c.sourceHash)
        return decodeLayout(c.bytes, path, dir);
    return parseLayout(text, path, dir);
}
}  // namespace

Layout Modules::layoutFor(const ModuleInfo& info, const std::string& dir) {
    std::string layoutPath = info.layoutFile;
    // With dir "/forms", "a.txt" becomes "/forms/a.txt"; an absolute path stays as it is.
    if (!layoutPath.empty() && layoutPath[0] != '/' && !dir.empty())
        layoutPath = dir + "/" + layoutPath;
    // The prefixes keep a path and a form name from sharing a key. Modules that name the same file
    // share one parsed layout.
    std::string key = info.layoutText.empty() ? "file:" + layoutPath : "text:" + info.name;
    auto cached = layouts_.find(key);
    if (cached == layouts_.end()) {
        auto read = std::make_shared<Layout>(
            info.layoutText.empty()
                ? readStored(info, layoutPath)
                : parseLayout(info.layoutText, info.name + " layout", dir.empty() ? "." : dir));
        cached = layouts_.emplace(key, std::move(read)).first;
    }
    const Layout& stored = *cached->second;
    // The tree is cloned so that changes to an open form never reach the cached one.
    return Layout{stored.formName, stored.objectName, stored.title, stored.root->clone(),
                  stored.tabOrder};
}

std::string Modules::pathText() const {
    std::string where;
    for (auto& d : formPath_) where += (where.empty() ? "" : ":") + d;
    return where;
}

}  // namespace daypick::host
