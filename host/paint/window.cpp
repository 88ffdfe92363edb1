// The window backend's start and its services; frames are in window_frame.cpp, input in
// window_input.cpp, menus and message boxes in window_menus.cpp.
#include "host/paint/window.h"
#include "host/paint/x11_direct.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "host/host.h"
#include "host/paint/menus.h"

namespace daypick::host {

WindowBackend::WindowBackend(WindowOptions options) : options_(std::move(options)) {}

WindowBackend::~WindowBackend() {
    if (arrow_) SDL_FreeCursor(arrow_);
    if (wait_) SDL_FreeCursor(wait_);
    releaseDirect();
    if (window_) SDL_DestroyWindow(window_);
    painter_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL's video on the software path (the accelerated framebuffer would load the GL stack).
bool WindowBackend::startVideo(std::string& error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Closing the window closes the active form, not the program.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    x11::tolerateProtocolErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL falls back to drivers that show nothing when no display answers; those only count
    // when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        const char* display = std::getenv("DISPLAY");
        error = display && *display ? std::string("the display ") + display + " cannot be reached"
                                    : "no display answers";
        return false;
    }
    videoStarted_ = true;
    return true;
}

bool WindowBackend::start(std::string& error) {
    return startBoth(error, false);
}

bool WindowBackend::startAtFirstFrame(std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    startDeferred_ = true;
    return true;
}

// The display connection here, and on another thread the painter (fontconfig's configuration,
// SDL_ttf) and, with `compose`, the first frame: the painter works at the scale asked for, 1
// when it comes from the display, and is made anew (the frame painted again) if the display's
// differs. Called by start() and by the first frame; the host is left alone meanwhile.
bool WindowBackend::startBoth(std::string& error, bool compose) {
    // Fields take printable ASCII only, so the locale's compose table (which Xlib parses at
    // every start, about 10 ms) serves nothing; a table the user names is kept.
    ::setenv("XCOMPOSEFILE", "/dev/null", 0);
    // For the same reason Xlib's input method starts in the C locale: in the user's (SDL sets
    // it from the environment while it opens the method) Xlib loads that locale's tables,
    // some 0.2 MiB. The environment is as it was once the start is over.
    const char* lcAll = std::getenv("LC_ALL");
    const std::optional<std::string> userLcAll =
        lcAll ? std::optional<std::string>(lcAll) : std::nullopt;
    ::setenv("LC_ALL", "C", 1);
    const int guess = std::clamp(options_.scale > 0 ? options_.scale : 1, 1, 4);
    std::exception_ptr failed;
    std::thread painterThread([&] {
        try {
            painter_ = std::make_unique<Painter>(96 * guess);
            if (compose) composeFrame();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    bool video = startVideo(error);
    painterThread.join();
    if (userLcAll)
        ::setenv("LC_ALL", userLcAll->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    if (failed) {
        closed_ = true;
        std::rethrow_exception(failed);
    }
    if (!video) {
        closed_ = true;
        return false;
    }
    scale_ = guess;
    if (options_.scale <= 0) {
        float ddpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            scale_ = std::clamp(static_cast<int>(std::lround(ddpi / 96.0f)), 1, 4);
    }
    if (scale_ != guess) {
        painter_ = std::make_unique<Painter>(96 * scale_);
        for (const auto& f : host_ ? host_->forms() : std::vector<std::shared_ptr<Form>>{})
            placed_.erase(f->id());
        if (compose) composeFrame();
    }
    started_ = true;
    applyCursor();
    return true;
}

// ---- services ----

bool WindowBackend::openMenu(char letter) {
    int m = menuForLetter(letter);
    if (m < 0 || closed_) return false;
    openMenuAt(m, 0);
    return true;
}

void WindowBackend::setClipboard(const std::string& text) {
    if (!videoStarted_ || SDL_SetClipboardText(text.c_str()) != 0) Backend::setClipboard(text);
}

std::string WindowBackend::clipboard() {
    if (!videoStarted_) return Backend::clipboard();
    char* t = SDL_GetClipboardText();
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
    if (!c)
        c = SDL_CreateSystemCursor(shape_ == MouseShape::Wait ? SDL_SYSTEM_CURSOR_WAIT
                                                              : SDL_SYSTEM_CURSOR_ARROW);
    if (c) SDL_SetCursor(c);
}

// The last form gone closes the window for good.
void WindowBackend::formClosed(Form& f) {
    placed_.erase(f.id());
    if (heldBy_ == f.id()) heldBy_ = 0;
    if (overForm_ == f.id()) overForm_ = 0;
    if (host_ && !host_->activeForm()) {
        closed_ = true;
        if (window_) SDL_HideWindow(window_);
    }
}

}  // namespace daypick::host
