// The host's settings: where form modules are looked for, and what makes a double click.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace daypick::host {

struct HostSettings {
    std::vector<std::string> formPath;  // folders searched for NAME.so plug-ins
    int doubleClickMs = 500;
    int doubleClickTwips = 4 * 15;
    // The least size in pixels of the first form's window in pictures (--screenshot): its page
    // grows to it (form_fit.h); 0: as stored.
    int leastWindowWidth = 0, leastWindowHeight = 0;
    // Forms and desktop mirrored for a right-to-left language (true) or never (false); unset:
    // as the messages' language is written (mirror.h).
    std::optional<bool> rightToLeft;
};

}  // namespace daypick::host
