// Which backend shows the picker: the window when a display answers, else the terminal when
// there is one; or the one the caller names.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/backend.h"

namespace daypick {

namespace host {
class Host;
}

enum class Ui { Auto, Window, Terminal };

// "window", "terminal" or "auto"; false for any other name.
bool uiFromName(const std::string& name, Ui& out);

struct StartedUi {
    std::unique_ptr<host::Backend> backend;  // null when none could start
    std::function<void(host::Host&)> attach;
    bool window = false;
    std::string error;  // why none started: one line
};

// Starts the backend chosen by `ui`; `scale` is the window's (0: from the display). A window
// ends its input with TimedOut after timeoutSeconds (0: never); the terminal is given its
// deadline through its StopRequest.
StartedUi startUi(Ui ui, int scale, int timeoutSeconds);

}  // namespace daypick
