// A C++ caller of the library that found it through a relative LD_LIBRARY_PATH ("lib"), and
// changes folder before it picks:
//   caller_chdir DIR
// Checks that libdaypick and libdaypick-host were loaded by relative names (else the test
// proves nothing), goes into DIR, where a lib/daypick/ of planted modules waits (a window
// and a terminal module, a DAYPICK form module: each ends the process with exit 97 when
// loaded), then picks twice: on the script backend with the host's own form path (Escape
// cancels), and in the window, which finds no display here. The library's own modules and
// forms must be the ones loaded. Prints what it sees; exits 0 when all is as it should be.
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backends/script/script.h"
#include "embed/daypick.h"
#include "host/host.h"

namespace {

// The names the loader knows the loaded files by: relative ones as they were found.
std::vector<std::string> loadedNames() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

bool loadedAs(const std::string& prefix) {
    for (const std::string& n : loadedNames())
        if (n.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

const char* statusName(daypick::PickStatus s) {
    switch (s) {
        case daypick::PickStatus::Chosen:
            return "Chosen";
        case daypick::PickStatus::Cancelled:
            return "Cancelled";
        case daypick::PickStatus::CannotShow:
            return "CannotShow";
        default:
            return "another";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: caller_chdir DIR\n");
        return 2;
    }
    if (!loadedAs("lib/libdaypick.so") || !loadedAs("lib/libdaypick-host.so")) {
        std::printf("the libraries are not loaded through the relative LD_LIBRARY_PATH=lib:\n");
        for (const std::string& n : loadedNames()) std::printf("  %s\n", n.c_str());
        return 2;
    }
    if (::chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    using namespace std::chrono;
    daypick::host::ScriptBackend script;
    daypick::host::Host h(script);
    bool absolute = !h.settings().formPath.empty();
    for (const std::string& d : h.settings().formPath) {
        std::printf("the host's form path: %s\n", d.c_str());
        absolute = absolute && d[0] == '/';
    }
    script.key("VK_ESCAPE");
    daypick::PickResult onScript = daypick::pickOn(h, year{2027} / March / 8, "");
    std::printf("a pick on the script backend: %s %s\n", statusName(onScript.status),
                onScript.error.c_str());
    daypick::PickOptions o;
    o.ui = daypick::Ui::Window;
    daypick::PickResult inWindow = daypick::pick(year{2027} / March / 8, o);
    std::printf("a pick in the window, no display: %s: %s\n", statusName(inWindow.status),
                inWindow.error.c_str());
    bool relativeModule = false;
    for (const std::string& n : loadedNames())
        if (n.find("daypick") != std::string::npos) {
            std::printf("loaded: %s\n", n.c_str());
            relativeModule = relativeModule || (n[0] != '/' && n.compare(0, 4, "lib/") != 0) ||
                             n.compare(0, 12, "lib/daypick/") == 0;
        }
    const bool ok = absolute && !relativeModule &&
                    onScript.status == daypick::PickStatus::Cancelled &&
                    inWindow.status == daypick::PickStatus::CannotShow &&
                    inWindow.error.find("cannot be loaded") == std::string::npos;
    return ok ? 0 : 1;
}
