// The window's accessibility bridge: loaded from beside the window module after the first
// frame, only when a reader may be listening (access::wanted(), and the session bus says
// assistive technology is on: readerListening()); a bridge that cannot start is
// left out without a word. While it runs, the wait polls the X connection together with the
// bridge's descriptors, so a reader's call is answered at once, and an action the bridge
// queues ends the wait.
#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>

#include <filesystem>

#include "access/access_module.h"
#include "backends/window/reader_probe.h"
#include "backends/window/window.h"
#include "backends/window/x11_direct.h"
#include "host/host.h"
#include "host/module_file.h"

namespace daypick::host {

namespace {

constexpr const char* kAccessModule = "libdaypick-access.so";
constexpr int kMaxWaitFds = 32;

// The bridge's module, loaded once for the process (never unloaded: GLib's types stay
// registered); null when it is not beside this code or cannot be loaded.
const access::AccessModule* accessModule() {
    static const access::AccessModule* module = []() -> const access::AccessModule* {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&accessModule), &self) || !self.dli_fname)
            return nullptr;
        std::string path =
            (std::filesystem::path(self.dli_fname).parent_path() / kAccessModule).string();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return nullptr;
        std::string error;
        void* lib = openModuleFile(path, error);
        if (!lib) return nullptr;
        auto entry = reinterpret_cast<const access::AccessModule* (*)()>(
            dlsym(lib, "daypick_access_module"));
        return entry ? entry() : nullptr;
    }();
    return module;
}

}  // namespace

void WindowBackend::startAccess() {
    accessTried_ = true;
    // With no reader listening nothing is loaded.
    if (!host() || !window_ || !access::wanted() || !readerListening()) return;
    const access::AccessModule* m = accessModule();
    if (!m) return;
    access::WindowLink link;
    link.view = host();
    link.inject = [this](const InputEvent& in) {
        InputEvent stamped = in;
        if (stamped.timeMs == 0) stamped.timeMs = SDL_GetTicks();
        pending_.push_back(stamped);
    };
    link.screenRect = [this](std::uint64_t formId, const Object& o, int& x, int& y, int& w,
                             int& h) { return accessRect(formId, o, x, y, w, h); };
    link.focused = focused_;
    std::string error;
    access_ = m->start(link, error);
    xfd_ = x11::connectionFd(window_);
}

void WindowBackend::stopAccess() {
    if (!access_) return;
    if (!host()) access_->detach();  // the host went first: nothing of it may be touched
    access_.reset();
}

void WindowBackend::accessFocus(bool focused) {
    focused_ = focused;
    if (access_) access_->windowFocus(focused);
}

// One turn of the wait with the bridge: an SDL event if there is one, else a poll of the X
// connection and the bridge's descriptors (at most 50 ms, so stops are still seen), then the
// bridge's work. True with an event, or with SDL_FIRSTEVENT when the bridge queued input.
bool WindowBackend::waitWithAccess(SDL_Event& e) {
    if (SDL_PollEvent(&e)) return true;
    if (!pending_.empty()) {
        e.type = SDL_FIRSTEVENT;
        return true;
    }
    pollfd fds[kMaxWaitFds + 1];
    int timeout = 50;
    int bridgeTimeout = -1;
    const int n = access_->prepare(fds + 1, kMaxWaitFds, bridgeTimeout);
    if (bridgeTimeout >= 0 && bridgeTimeout < timeout) timeout = bridgeTimeout;
    fds[0] = {xfd_, POLLIN, 0};
    if (xfd_ < 0) fds[0].fd = -1;  // poll skips it
    ::poll(fds, static_cast<nfds_t>(n + 1), timeout);
    access_->dispatch(fds + 1, n);
    if (!pending_.empty()) {
        e.type = SDL_FIRSTEVENT;
        return true;
    }
    return false;
}

// Where an object of a form shows on the screen, in pixels: its window's frame for the form
// object itself, else its rectangle on the page.
bool WindowBackend::accessRect(std::uint64_t formId, const Object& o, int& x, int& y, int& w,
                               int& h) const {
    if (!window_ || !painter_) return false;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    for (std::size_t i = 0; i < shownIds_.size() && i < geo_.windows.size(); ++i) {
        if (shownIds_[i] != formId) continue;
        const WindowGeometry& g = geo_.windows[i];
        if (o.cls() == ObjClass::Form) {
            x = wx + g.frame.x, y = wy + g.frame.y, w = g.frame.w, h = g.frame.h;
            return true;
        }
        PixRect r = painter_->px(o.pageRect());
        x = wx + g.page.x + r.x, y = wy + g.page.y + r.y, w = r.w, h = r.h;
        return true;
    }
    return false;
}

}  // namespace daypick::host
