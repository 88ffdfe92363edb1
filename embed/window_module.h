// The window backend as a module (libdaypick-window.so beside libdaypick) that is loaded only
// when a window is wanted, so that a picker on a terminal maps no SDL or X11 library.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/backend.h"

namespace daypick {

namespace host {
class Host;
}

// A window for a program that runs its own host (daypick-demo): the backend and the few
// controls of it that such a program uses.
struct WindowSession {
    std::unique_ptr<host::Backend> backend;
    std::function<void(host::Host&)> attach;
    std::function<void(std::function<void()>)> onPresented;  // after each frame on the screen
    std::function<void(const host::InputEvent&)> inject;     // input ahead of the user's
    std::function<void()> quit;                              // ends input for good
    std::function<bool()> closed;
    std::function<std::string()> startError;  // why the display could not be used, if so
};

struct WindowModule {
    // A started window backend, or null with the reason when no display answers. With
    // timeoutSeconds over 0 its input ends with TimedOut after that long.
    std::unique_ptr<host::Backend> (*start)(int scale, int timeoutSeconds,
                                            std::function<void(host::Host&)>& attach,
                                            std::string& error);
    // The desktop of `host`, its forms placed as a window places them, into a PNG file (no
    // display needed); HostError naming the file on failure.
    void (*screenshot)(host::Host& host, int scale, const std::string& path);
    // A window that connects to the display while its first frame is painted; false with the
    // reason when no display is named at all.
    bool (*startAtFirstFrame)(int scale, WindowSession& out, std::string& error);
};

// The module, loaded on first use; null, with the reason, when it cannot be loaded.
const WindowModule* windowModule(std::string& error);

}  // namespace daypick

// The module's one entry point.
extern "C" const daypick::WindowModule* daypick_window_module();
