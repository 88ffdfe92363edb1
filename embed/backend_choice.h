// Which backend shows the picker: the first of the table of backends (embed/backend_all.h) that
// starts, or the one the caller names.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "embed/daypick.h"
#include "embed/window_module.h"
#include "host/backend.h"

namespace daypick {

namespace host {
class Host;
}

struct StartedUi {
    std::unique_ptr<host::Backend> backend;  // null when none could start
    // Why none started: CannotShow with one line, or the stop that came first.
    host::InputEndInfo failure;
};

// Starts the backend chosen by `ui`, honouring `stop` from the first instant (its signal and
// its deadline end the start too).
StartedUi startUi(Ui ui, const WindowSettings& window, const host::StopRequest* stop);

}  // namespace daypick
