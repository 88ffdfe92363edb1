// The window backend as a module (daypick/libdaypick-window.so in the folder of libdaypick)
// that is loaded only when a window is wanted, so that a picker on a terminal maps no SDL or
// X11 library.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "embed/export.h"
#include "host/backend.h"

namespace daypick {

namespace host {
class Host;
}

// A window for a program that runs its own host (daypick-demo): the backend and the few
// controls of it that such a program uses.
struct WindowSession {
    std::unique_ptr<host::Backend> backend;
    std::function<void(std::function<void()>)> onPresented;  // after each frame on the screen
    std::function<void(const host::InputEvent&)> inject;     // input ahead of the user's
    std::function<void()> quit;                              // ends input for good
    std::function<bool()> closed;
    std::function<std::string()> startError;  // why the display could not be used, if so
};

// What the caller asks of the window.
struct WindowSettings {
    int scale = 0;                    // 1 to 4; 0: from the display
    std::string title;                // kept as the window's title; empty: the forms' own
    int minWidth = 0, minHeight = 0;  // the window's least size in pixels
    bool fastStart = false;           // our programs only: see WindowOptions::fastStart
    bool dark = false;                // the dark theme's colours
    struct Place {                    // as PickOptions::Position
        int x = 0, y = 0;
        bool fromRight = false, fromBottom = false;
    };
    std::optional<Place> position = std::nullopt;  // empty: the window manager places the window
};

struct WindowModule {
    // A started window backend that honours `stop` from the first instant (also while it
    // connects), or null with `failure` saying why: CannotShow with the reason, or the stop
    // (Interrupted, TimedOut) that came first.
    std::unique_ptr<host::Backend> (*start)(const WindowSettings& settings,
                                            const host::StopRequest* stop,
                                            host::InputEndInfo& failure);
    // The desktop of `host`, its forms placed as a window places them, into a PNG file (no
    // display needed). CannotShowError when it cannot be painted (a font missing), HostError
    // naming the file when the file cannot be written. `dark`: in the dark theme's colours.
    void (*screenshot)(host::Host& host, int scale, bool dark, const std::string& path);
    // A window that connects to the display while its first frame is painted; false with the
    // reason when no display is named at all.
    bool (*startAtFirstFrame)(const WindowSettings& settings, WindowSession& out,
                              std::string& error);
};

// The module, loaded on first use; null, with the reason, when it cannot be loaded. Exported
// for daypick's own programs (their --screenshot and daypick-demo's window); not installed.
DAYPICK_API const WindowModule* windowModule(std::string& error);

}  // namespace daypick

// The module's one entry point.
extern "C" const daypick::WindowModule* daypick_window_module();
