// The host's settings: where form modules are looked for, and what makes a double click.
#pragma once
#include <string>
#include <vector>

namespace daypick::host {

struct HostSettings {
    std::vector<std::string> formPath;  // folders searched for NAME.so plug-ins
    int doubleClickMs = 500;
    int doubleClickTwips = 4 * 15;
};

}  // namespace daypick::host
