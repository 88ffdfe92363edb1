// Where the programs find the form modules by default.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace daypick::apps {

// The build's form folder when the program runs from the build tree (`appsBuildDir`); else
// none of its own, and the host looks beside its library and in the installed folder.
inline std::vector<std::string> defaultFormPath(const std::string& appsBuildDir,
                                                const std::string& buildFormDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (!exe.empty() && exe.parent_path() == fs::weakly_canonical(appsBuildDir, ec))
        return {buildFormDir};
    return {};
}

}  // namespace daypick::apps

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
