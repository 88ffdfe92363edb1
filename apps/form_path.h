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
