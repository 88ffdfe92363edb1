// The window backend's start and its services; the connection to the display is in
// window_connect.cpp, frames in window_frame.cpp, input in window_input.cpp (the host's menus
// and message boxes are drawn with each frame and take the pointer there).
#include "backends/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "access/access_module.h"
#include "backends/window/bus_probe.h"
#include "backends/window/joined_thread.h"
#include "backends/window/poll_terms.h"
#include "backends/window/x11_direct.h"
#include "backends/window/x11_watch.h"
#include "host/event_wait.h"
#include "host/form.h"
#include "host/host_text.h"
#include "host/host_view.h"

namespace daypick::host {

WindowBackend::WindowBackend(WindowOptions options) : options_(std::move(options)) {}

// Xlib's handlers (watch_) go last. After the X connection broke, or when it breaks during
// the teardown (the server exiting after the signal that ended the picker), SDL's video is
// left as it is: its teardown would wait for the dead server's answers for good. So is it
// when a call into it was given up on (showWindow).
WindowBackend::~WindowBackend() {
    stopAccess();
    releaseDirect();
    painter_.reset();
    if (!connectionLost() && !leftInSdl_) {
        x11::guarded([&] {
            if (arrow_) SDL_FreeCursor(arrow_);
            if (wait_) SDL_FreeCursor(wait_);
            if (watch_) watch_->forgetWindow();
            if (window_) SDL_DestroyWindow(window_);
            if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        });
    }
    watch_.reset();
}

bool WindowBackend::start(std::string& error) {
    return startBoth(error, false);
}

bool WindowBackend::startAtFirstFrame(std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        error = hostText(N_("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    startDeferred_ = true;
    return true;
}

namespace {
// A scale 1 to 4 from an environment variable; 0 when it is unset or says something else.
int scaleFromEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || v[0] < '1' || v[0] > '4' || v[1] != '\0') return 0;
    return v[0] - '0';
}
}  // namespace

// The scale: the one asked for, else DAYPICK_SCALE, GDK_SCALE, the display's resolution (the
// Xft.dpi resource, the screen's physical size, what SDL says), else 1.
int WindowBackend::displayScale() const {
    if (options_.scale > 0) return std::clamp(options_.scale, 1, 4);
    if (int s = scaleFromEnv("DAYPICK_SCALE")) return s;
    if (int s = scaleFromEnv("GDK_SCALE")) return s;
    if (!videoStarted_) return 1;
    int dpi = displayDpi_;
    float ddpi = 0;
    if (dpi <= 0 && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        dpi = static_cast<int>(std::lround(ddpi));
    return dpi > 0 ? std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, 4) : 1;
}

namespace {
// An address no bus can be at: a path under a file.
constexpr const char* kNoSessionBus = "unix:path=/dev/null/no-session-bus";
// How long the session bus may take to answer before the window starts without it: a bus
// answers within a millisecond or two; one that has not answered in this time is stuck.
constexpr int kSessionBusMs = 300;
}  // namespace

BusAnswer WindowBackend::askBus(const std::string& address, int boundMs) {
    auto stopped = [this] { return stop() && stop()->due().why != InputEnd::None; };
    return probeBus(address, boundMs, [&](pollfd& p, int ms) {
        if (stopped()) return -1;
        WaitSet own;
        own.add(p.fd, waitWants(p.events));
        const int n = waitForEvents(*this, own, ms);
        p.revents = pollReady(own.ready(0));
        return stopped() ? -1 : n;
    });
}

// The display connection here, and on another thread the painter (fontconfig's configuration,
// SDL_ttf) and, with `compose`, the first frame: the painter works at the scale known before
// the connection, and is made anew (the frame painted again) if the display's differs. False
// with inputEnd() set when the window cannot be shown (no display, no fonts) or a stop came
// first. Called by start() and by the first frame; the host is left alone meanwhile.
bool WindowBackend::startBoth(std::string& error, bool compose) {
    std::optional<std::string> userLcAll;
    if (options_.fastStart) {
        // Fields take printable ASCII only, so the locale's compose table (which Xlib parses
        // at every start, about 10 ms) serves nothing; a table the user names is kept.
        ::setenv("XCOMPOSEFILE", "/dev/null", 0);
        // For the same reason Xlib's input method starts in the C locale: in the user's (SDL
        // sets it from the environment while it opens the method) Xlib loads that locale's
        // tables, some 0.2 MiB. LC_ALL is as it was once the start is over.
        if (const char* lcAll = std::getenv("LC_ALL")) userLcAll = lcAll;
        ::setenv("LC_ALL", "C", 1);
    }
    // SDL connects to the session bus as it starts; with none named and none at the user's
    // runtime folder, libdbus would launch one through dbus-launch on the X display, for
    // nothing the picker uses: a start that can wait seconds, and a bus left behind after the
    // display has gone. A bus that accepts and never answers holds SDL's start for good (its
    // registration on the bus waits without a bound). For our programs SDL sees an address
    // that fails at once instead, and the variable is as it was when the start is over (so a
    // bus stays "not named" for anything started later). libdbus keeps the address it saw, so
    // nothing of libdbus in this process waits on that bus afterwards. (A bus that is not
    // there fails at once in any case; with a stop come first, SDL is not waited for.)
    const std::string busAddress = options_.fastStart ? sessionBusAddress() : "";
    const bool busHidden =
        options_.fastStart &&
        (busAddress.empty() || askBus(busAddress, kSessionBusMs) != BusAnswer::Answers);
    std::optional<std::string> userBus;
    if (busHidden) {
        if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) userBus = a;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
    }
    const int guess = displayScale();
    std::exception_ptr failed;
    std::string noFonts;
    JoinedThread painterThread([&] {
        try {
            painter_ = std::make_unique<Painter>(PainterOptions{96 * guess, {}, options_.theme});
            if (compose) composeFrame();
        } catch (const CannotShowError& e) {
            noFonts = e.what();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    bool video = connect(error);
    painterThread.join();
    if (busHidden) {
        if (userBus)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", userBus->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (options_.fastStart) {
        if (userLcAll)
            ::setenv("LC_ALL", userLcAll->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    if (failed) {
        closed_ = true;
        std::rethrow_exception(failed);
    }
    if (!video) return false;
    if (!noFonts.empty()) {
        error = noFonts;
        endInput({InputEnd::CannotShow, error, 0});
        return false;
    }
    scale_ = displayScale();
    if (scale_ != guess) {
        painter_ = std::make_unique<Painter>(PainterOptions{96 * scale_, {}, options_.theme});
        for (const auto& f : host() ? host()->forms() : std::vector<std::shared_ptr<Form>>{})
            places_.erase(f->id());
        try {
            if (compose) composeFrame();
        } catch (const CannotShowError& e) {
            error = e.what();
            endInput({InputEnd::CannotShow, error, 0});
            return false;
        }
    }
    started_ = true;
    applyCursor();
    return true;
}

// ---- services ----

void WindowBackend::setClipboard(const std::string& text) {
    int set = -1;
    if (!videoStarted_ || !serverCall([&] { set = SDL_SetClipboardText(text.c_str()); }) ||
        set != 0)
        Backend::setClipboard(text);
}

std::string WindowBackend::clipboard() {
    if (!videoStarted_) return Backend::clipboard();
    char* t = nullptr;
    if (!serverCall([&] { t = SDL_GetClipboardText(); })) return Backend::clipboard();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void WindowBackend::mouseShape(MouseShape s) {
    shape_ = s;
    applyCursor();
}

void WindowBackend::applyCursor() {
    if (!videoStarted_) return;
    SDL_Cursor*& c = shape_ == MouseShape::Wait ? wait_ : arrow_;
    const SDL_SystemCursor id =
        shape_ == MouseShape::Wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW;
    SDL_Cursor* made = c;
    if (!made && !serverCall([&] { made = SDL_CreateSystemCursor(id); })) return;
    c = made;
    if (c) serverCall([c] { SDL_SetCursor(c); });
}

// A form gone leaves its place; the last form gone closes the window for good.
void WindowBackend::changed(const Change& c) {
    // The host let go of the press a form held when a box opens: the box takes the pointer.
    if (c.kind == ChangeKind::BoxOpened && pump_.heldBy() && videoStarted_)
        serverCall([] { SDL_CaptureMouse(SDL_FALSE); });
    pump_.changed(c);
    if (c.kind != ChangeKind::FormClosed) return;
    places_.erase(c.form);
    if (host() && !host()->activeForm()) {
        closed_ = true;
        // Hiding waits for the server's answer: none comes once the display or window is gone.
        if (window_ && end_.why != InputEnd::DisplayLost)
            serverCall([this] { SDL_HideWindow(window_); });
    }
}

}  // namespace daypick::host
