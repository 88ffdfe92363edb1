// The form path given on the command line. Without one, the host looks in the forms installed
// beside its library (host/install_dirs.h), in the build tree as when installed.
#pragma once
#include <string>
#include <vector>

namespace daypick::apps {

// The folders given on the command line: each argument may hold several separated by ':'.
// Empty entries are skipped (an empty folder would name the root).
inline std::vector<std::string> splitFormPath(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (const std::string& a : args) {
        for (std::size_t at = 0;;) {
            std::size_t colon = a.find(':', at);
            std::string one =
                a.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
            if (!one.empty()) out.push_back(one);
            if (colon == std::string::npos) break;
            at = colon + 1;
        }
    }
    return out;
}

}  // namespace daypick::apps
