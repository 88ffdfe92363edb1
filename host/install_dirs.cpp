#include "host/install_dirs.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace daypick::host {

namespace {
bool isFolder(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An address inside this library.
void folderMark() {}

// Resolved as the library is loaded, before any code of its caller's can change folder.
[[maybe_unused]] const std::string& gResolvedAtLoad = hostLibraryFolder();
}  // namespace

std::string loadedFileFolder(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
    char real[PATH_MAX];
    if (!::realpath(info.dli_fname, real)) return {};
    std::string file = real;
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : file.substr(0, slash);
}

const std::string& hostLibraryFolder() {
    static const std::string folder = loadedFileFolder(reinterpret_cast<void*>(&folderMark));
    return folder;
}

std::string installedFormFolder() {
    const std::string& lib = hostLibraryFolder();
    return lib.empty() ? std::string() : lib + "/daypick/forms";
}

std::string installedLocaleFolder() {
    // DAYPICK_LOCALE_FROM_LIBDIR: the locale folder relative to the library folder, or an
    // absolute one when either was configured as an absolute folder.
    const std::string fromLib = DAYPICK_LOCALE_FROM_LIBDIR;
    if (!fromLib.empty() && fromLib[0] == '/') return fromLib;
    const std::string& lib = hostLibraryFolder();
    return lib.empty() ? std::string() : lib + "/" + fromLib;
}

std::string catalogFolderFor(const std::string& formFolder) {
    if (!formFolder.empty())
        if (std::string beside = formFolder + "/locale"; isFolder(beside)) return beside;
    return installedLocaleFolder();
}

}  // namespace daypick::host
